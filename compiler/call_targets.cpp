/*
 * Warns of calls whose target name fits no scene entry or several: it gathers the called names,
 * has the model's entries matched to them, then judges each call by its count.
 */
#include "compiler/call_targets.h"

#include "compiler/entries_by_name.h"
#include "scene/record_descriptions.h"

#include <string>
#include <string_view>

void checkCallTargets(const ModelReading& reading, const SceneModel& model, std::span<const CalledEntry> calledEntries)
{
    // Without calls, the scene's entries need not be looked through.
    if (calledEntries.empty()) return;
    EntriesByName entries;
    for (const CalledEntry& called : calledEntries) entries.enterName(called.name);
    entries.findEntries(model.SceneEntries);
    const std::string targetName = plain(rowOf<kSceneCallDescription>(SceneCallField::CallKind)->name);
    // Goes by call, not by distinct name: two calls of one missing name are each reported, at
    // their own offsets.
    for (const CalledEntry& called : calledEntries) {
        const std::string_view target = called.name;
        const std::size_t count = entries.entriesNamed(target).count;
        // A count of exactly 1 is unambiguous and passes silently.
        if (count == 0) {
            warn(reading, called.offset, [&] {
                return targetName + " " + quoted(target) + " names no scene entry; the call goes to the first entry";
            });
        } else if (count > 1) {
            warn(reading, called.offset, [&] {
                return targetName + " " + quoted(target) + " names " + std::to_string(count) +
                       " scene entries; the first of them is called";
            });
        }
    }
}
