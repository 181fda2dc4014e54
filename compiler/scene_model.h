#pragma once

// The compiler's in-memory form of one XML scene document: one record per
// element of the document, every value already converted to its type, in
// document order. Nothing is resolved here: accessor texts, FIFA06 layer and
// variable names, TargetEntry references, "(null)" name formats, tags and
// "list" variable types stay texts until the scene is written.
//
// Lifetime of the texts: every text is a std::string_view into the copies
// the reader made of the document's texts, or for accessor texts into its
// one copy of each distinct accessor (SceneDocument, read_scene_document.h),
// which live for the whole compile step and must outlive the model
// unchanged. A model built by hand (in a test, say) may view any storage
// that outlives it.
//
// The ...Slot fields are file offsets at which the writer left a zero word
// for a pointer it fills in later. The reader leaves them at 0; only the
// writer sets and reads them.
//
// Lists are List<T> (list_memory.h): std::vectors whose memory the reader
// takes from one large block.
//
// All records are plain aggregates: a default record has empty texts, zero
// numbers, false flags, empty lists and zero slots. Every field has a
// default, so a designated initializer names only the fields it sets.

#include "list_memory.h"

#include <array>
#include <cstdint>
#include <string_view>

struct TextureAssignment {
    std::string_view TargetTag{};  // verbatim; cut to four bytes when written
    std::string_view SourceTagAccessor{};
};

struct Texture {
    std::string_view NameFormat{};  // verbatim; "(null)" in any case means no name
    List<std::string_view> FormatArguments{};  // accessor texts
    std::uint32_t NameFormatSlot = 0;
    std::uint32_t FormatArgumentsSlot = 0;
};

struct TexBlock {
    List<Texture> Textures{};
    List<TextureAssignment> TextureAssignments{};
    std::string_view Name{};
    std::uint32_t TexturesSlot = 0;
    std::uint32_t TextureAssignmentsSlot = 0;
    std::uint32_t NameSlot = 0;
};

struct LightConfig {
    std::string_view Set1Accessor{};
    std::string_view Set2Accessor{};
    std::string_view InterpolateAccessor{};
};

struct LayerOption {
    std::string_view LayerName{};
    std::string_view LayerStateAccessor{};
    std::uint32_t LayerNameSlot = 0;  // not used in FIFA06, whose names go to a shared table
};

struct Variable {
    std::string_view Name{};
    std::string_view ValueAccessor{};
    std::uint32_t NameSlot = 0;  // not used in FIFA06, whose names go to a shared table
};

struct ModelBlock {
    std::uint32_t RenderSlot = 0;
    std::string_view NameFormat{};  // verbatim; "(null)" in any case means no name
    std::string_view NearClipAccessor{};
    std::string_view FarClipAccessor{};
    std::uint32_t Order = 0;
    std::uint32_t LevelOfDetail = 0;
    std::string_view MorphWeightsAccessor{};  // FIFA2005 and later only
    std::string_view MorphWeightsCountAccessor{};  // FIFA2005 and later only
    List<std::string_view> FormatArguments{};
    List<LayerOption> LayerOptions{};
    List<Variable> Variables{};
    std::string_view ModelTransformAccessor{};
    std::string_view ModelDrawStatusAccessor{};
    std::string_view ModelColorAccessor{};
    bool HasLightConfig = false;  // FIFA2003 only
    ::LightConfig LightConfig{};  // the member is named after its element
    std::uint32_t NameFormatSlot = 0;
    std::uint32_t FormatArgumentsSlot = 0;
    std::uint32_t LayerOptionsSlot = 0;
    std::uint32_t VariablesSlot = 0;
    std::uint32_t LightConfigSlot = 0;
};

struct SceneEntry {
    std::string_view ObjectIdAccessor{};
    std::uint32_t ObjectId = 0;
    std::string_view DrawStatusAccessor{};
    std::string_view PoseAccessor{};
    std::string_view TransformAccessor{};
    bool HasBounds = false;
    std::array<float, 3> BoundingCenter{};  // x, y, z
    float BoundingRadius = 0;
    std::string_view KValueAccessor{};
    List<TexBlock> TexBlocks{};
    List<ModelBlock> ModelBlocks{};
    std::string_view InitAccessor{};
    std::string_view PreRenderAccessor{};
    std::uint32_t RenderSlot = 0;
    std::string_view PurgeAccessor{};
    std::string_view ObjectDataAccessor{};
    std::string_view PoolName{};  // FIFA2005 and later only
    std::string_view Name{};  // what SceneCall/TargetEntry names
    std::uint32_t TexBlocksSlot = 0;
    std::uint32_t ModelBlocksSlot = 0;
    std::uint32_t PoolNameSlot = 0;
    std::uint32_t NameSlot = 0;
};

// A call of a scene entry (TargetEntry not empty) or of an accessor.
struct SceneCall {
    std::string_view TargetEntry{};
    std::string_view CallbackAccessor{};
};

struct DebugEntry {
    std::string_view VarName{};
    std::string_view LayerName{};
    std::string_view VarType{};  // verbatim; a "list" type is rewritten when written
    std::string_view ValueAccessor{};
    std::uint32_t VarNameSlot = 0;
    std::uint32_t LayerNameSlot = 0;
    std::uint32_t VarTypeSlot = 0;
};

struct SceneModel {
    std::uint32_t NumRenderSlots = 0;
    List<SceneEntry> SceneEntries{};
    List<SceneCall> SceneCalls{};
    List<DebugEntry> DebugEntries{};
    List<std::string_view> UnknownAccessors{};  // stored by CL0405 only
};
