#include "compiler/call_targets.h"

#include "compiler/text_numbering.h"
#include "scene/record_descriptions.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

void checkCallTargets(const ModelReading& reading, const SceneModel& model, std::span<const CalledEntry> calledEntries)
{
    if (calledEntries.empty()) return;
    // Only the called names are counted, so the table stays small however
    // many entries the scene has.
    TextNumbering calledNames;
    for (const CalledEntry& called : calledEntries) calledNames.numberOf(called.name);
    std::vector<std::size_t> entriesNamed(calledNames.size());
    for (const SceneEntry& entry : model.SceneEntries) {
        if (const std::optional<std::uint32_t> number = calledNames.find(entry.fields[EntryField::NameOffset].text())) ++entriesNamed[*number];
    }
    const std::string targetName = plain(rowOf<kSceneCallDescription>(SceneCallField::CallKind)->name);
    for (const CalledEntry& called : calledEntries) {
        const std::size_t offset = called.offset;
        const std::string_view target = called.name;
        const std::size_t count = entriesNamed[*calledNames.find(target)];
        if (count == 0) {
            warn(reading, offset, [&] {
                return targetName + " " + quoted(target) + " names no scene entry; the call goes to the first entry";
            });
        } else if (count > 1) {
            warn(reading, offset, [&] {
                return targetName + " " + quoted(target) + " names " + std::to_string(count) +
                       " scene entries; the first of them is called";
            });
        }
    }
}
