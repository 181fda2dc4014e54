#include "decompiler/variable_type_text.h"

#include "decompiler/xml_escape.h"

void putVariableType(TextSink& out, std::string_view varType)
{
    if (!varType.starts_with("list")) {
        putEscaped(out, varType);
        return;
    }
    out.put("list { ");
    std::string_view items = varType.size() > 5 ? varType.substr(5) : std::string_view();
    for (std::size_t lineFeed; (lineFeed = items.find('\n')) != std::string_view::npos;) {
        putEscaped(out, items.substr(0, lineFeed));
        out.put(',');
        items.remove_prefix(lineFeed + 1);
    }
    putEscaped(out, items);
    out.put(" }");
}
