// bench_pugixml_load <document.xml>
//
// The benchmark's baseline: the XML library alone loading a document with
// its default options, as the compiler loads one. Prints nothing; the exit
// status is 0 when the document loaded and 1 otherwise.

#include <pugixml.hpp>

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    pugi::xml_document document;
    return document.load_file(argv[1]) ? 0 : 1;
}
