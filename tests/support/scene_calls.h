#pragma once

// Scene calls of a model built by hand, as the reader makes them from a
// document: a TargetEntry (the text of the call's kind) and a
// CallbackAccessor (the text of its target).

#include "compiler/scene_model.h"

#include <string_view>

inline SceneCall sceneCallOf(std::string_view targetEntry, AccessorText callbackAccessor = {})
{
    SceneCall call;
    call[SceneCallField::CallKind].setText(targetEntry);
    call[SceneCallField::CallTarget].setText(callbackAccessor);
    return call;
}

inline SceneCall callOfAccessor(AccessorText callbackAccessor)
{
    return sceneCallOf({}, callbackAccessor);
}

inline std::string_view targetEntryOf(const SceneCall& call)
{
    return call[SceneCallField::CallKind].text();
}

inline std::string_view callbackAccessorOf(const SceneCall& call)
{
    return call[SceneCallField::CallTarget].text();
}
