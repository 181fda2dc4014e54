#include "compiler/call_targets.h"

#include "compiler/text_numbering.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using pugi::xml_node;

namespace {

// The offsets and texts of the calls' non-empty TargetEntry attributes.
std::vector<std::pair<std::size_t, std::string_view>> callTargets(const ModelReading& reading, xml_node sceneCalls,
                                                                  const SceneModel& model)
{
    std::vector<std::pair<std::size_t, std::string_view>> targets;
    const std::string_view itemName = nameRow(kSceneFileNames, SceneFileItem::SceneCalls).itemName;
    const std::string_view targetName = nameOf(kSceneCallNames, SceneCallItem::TargetEntry);
    std::size_t k = 0;
    for (xml_node call = sceneCalls.first_child(); call; call = call.next_sibling()) {
        if (call.type() != pugi::node_element || call.name() != itemName) continue;
        const std::string_view target = model.SceneCalls[k++].TargetEntry;
        if (!target.empty()) targets.emplace_back(offsetOf(reading, call.attribute(targetName.data())), target);
    }
    return targets;
}

}  // namespace

void checkCallTargets(const ModelReading& reading, const SceneModel& model, xml_node sceneCalls)
{
    const std::vector<std::pair<std::size_t, std::string_view>> targets = callTargets(reading, sceneCalls, model);
    if (targets.empty()) return;
    // Only the called names are counted, so the table stays small however
    // many entries the scene has.
    TextNumbering calledNames;
    for (const auto& target : targets) calledNames.numberOf(target.second);
    std::vector<std::size_t> entriesNamed(calledNames.size());
    for (const SceneEntry& entry : model.SceneEntries) {
        if (const std::optional<std::uint32_t> number = calledNames.find(entry.Name)) ++entriesNamed[*number];
    }
    const std::string targetName = plain(nameOf(kSceneCallNames, SceneCallItem::TargetEntry));
    for (const auto& call : targets) {
        const std::size_t offset = call.first;
        const std::string_view target = call.second;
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
