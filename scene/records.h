#pragma once

// The record layouts of the binary scene file, written down once for both
// tools. Every record is a run of little-endian 32-bit words; a layout lists
// the fields of one record kind in file order for one scene version. The
// decompiler reads a record into RecordWords by its layout, the compiler
// writes a record by walking the same layout.
//
// Fields that hold no value of their own are `Reserved` (written 0, ignored
// when read) or an end marker (written as the marker word, ignored when
// read). The four-byte TargetTag of a texture assignment is read and
// written as one little-endian word; see target_tag.h.

#include "scene/scene_version.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr std::uint32_t kSceneMagic = 0x4D534753;           // the bytes "SGSM"
inline constexpr std::uint32_t kHeaderEndMarker = 0xFEDCBA98;
inline constexpr std::uint32_t kEntryEndMarker = 0x12345678;
inline constexpr std::uint32_t kDebugEntryEndMarker = 0x13579BDF;
inline constexpr std::uint32_t kNoAccessor = 0xFFFFFFFF;           // AccessorRef naming no accessor

// SceneHeader: the words after the magic and the LayoutSignature. With no
// version there is no signature and the header is the 48 bytes that the
// compiler writes for a document without a version.
// In the order in which the document shows them (the Layout element,
// which no layout holds a word of, then the lists), as the header's
// description lists them.
enum class HeaderField : std::uint8_t {
    Reserved, Layout, SceneEntriesOffset, SceneEntryCount, SceneCallsOffset, SceneCallCount, DebugEntriesOffset,
    DebugEntryCount, UnknownEntriesOffset, UnknownEntryCount, NumRenderSlots, AccessorNameCount,
    AccessorNameTableOffset, LayerNameCount, LayerNameTableOffset, VariableNameCount, VariableNameTableOffset,
    HeaderEndMarker,
    FieldCount
};

// The document's own elements, which hold no record of the file: the
// document, whose one element is the root, and the root's Layout element,
// which shows the layout's type, the header's NumRenderSlots and the
// version of the document form.
enum class DocumentField : std::uint8_t {
    Reserved, SceneFile,
    FieldCount
};

enum class LayoutField : std::uint8_t {
    Reserved, Type, NumRenderSlots, Version,
    FieldCount
};

// In the order in which the document shows them (its attributes, its
// accessors, its lists), as the entry's description lists them; the three
// words of the bounding center follow each other.
enum class EntryField : std::uint8_t {
    Reserved, NameOffset, PoolNameOffset, ObjectId, HasBounds, BoundingCenterX, BoundingCenterY, BoundingCenterZ,
    BoundingRadius, RenderSlot, DrawStatusAccessor, TransformAccessor, ObjectDataAccessor, InitAccessor,
    PreRenderAccessor, PurgeAccessor, ObjectIdAccessor, PoseAccessor, KValueAccessor, TexBlocksOffset,
    TexBlockCount, ModelBlocksOffset, ModelBlockCount, EntryEndMarker,
    FieldCount
};

enum class TexBlockField : std::uint8_t {
    Reserved, TextureCount, TexturesOffset, AssignmentCount, AssignmentsOffset, NameOffset,
    FieldCount
};

enum class TextureField : std::uint8_t {
    Reserved, NameFormatOffset, FormatArgumentCount, FormatArgumentsOffset,
    FieldCount
};

enum class FormatArgumentField : std::uint8_t {
    Reserved, FormatArgumentAccessor,
    FieldCount
};

enum class AssignmentField : std::uint8_t {
    Reserved, TargetTag, SourceTagAccessor,
    FieldCount
};

// In the order in which the document shows them (its attributes, its
// format arguments, its accessors, its lists and its light
// configuration), as the model block's description lists them.
enum class ModelBlockField : std::uint8_t {
    Reserved, NameFormatOffset, RenderSlot, Order, LevelOfDetail, FormatArgumentsOffset, FormatArgumentCount,
    NearClipAccessor, FarClipAccessor, MorphWeightsAccessor, MorphWeightsCountAccessor, ModelTransformAccessor,
    ModelDrawStatusAccessor, ModelColorAccessor, LayerOptionsOffset, LayerOptionCount, VariablesOffset,
    VariableCount, LightConfigOffset,
    FieldCount
};

enum class LayerOptionField : std::uint8_t {
    Reserved, LayerNameRef, LayerStateAccessor,
    FieldCount
};

enum class VariableField : std::uint8_t {
    Reserved, VariableNameRef, ValueAccessor,
    FieldCount
};

enum class LightConfigField : std::uint8_t {
    Reserved, Set1Accessor, Set2Accessor, InterpolateAccessor,
    FieldCount
};

enum class SceneCallField : std::uint8_t {
    Reserved, CallKind, CallTarget,
    FieldCount
};

enum class DebugEntryField : std::uint8_t {
    Reserved, VarNameOffset, LayerNameOffset, VarTypeOffset, ValueAccessor, DebugEntryEndMarker,
    FieldCount
};

enum class UnknownEntryField : std::uint8_t {
    Reserved, UnknownAccessor,
    FieldCount
};

// A CallKind of 0 names a scene entry by index; any other value names an
// accessor (the compiler writes 1).
inline constexpr std::uint32_t kCallKindEntry = 0;
inline constexpr std::uint32_t kCallKindAccessor = 1;

// Layouts in file order. Records whose layout is the same in every version
// still take the version, so that every record kind is used the same way.
std::span<const HeaderField> headerLayout(SceneVersion version);
std::span<const EntryField> entryLayout(SceneVersion version);
std::span<const TexBlockField> texBlockLayout(SceneVersion version);
std::span<const TextureField> textureLayout(SceneVersion version);
std::span<const FormatArgumentField> formatArgumentLayout(SceneVersion version);
std::span<const AssignmentField> assignmentLayout(SceneVersion version);
std::span<const ModelBlockField> modelBlockLayout(SceneVersion version);
std::span<const LayerOptionField> layerOptionLayout(SceneVersion version);
std::span<const VariableField> variableLayout(SceneVersion version);
std::span<const LightConfigField> lightConfigLayout(SceneVersion version);
std::span<const SceneCallField> sceneCallLayout(SceneVersion version);
std::span<const DebugEntryField> debugEntryLayout(SceneVersion version);
std::span<const UnknownEntryField> unknownEntryLayout(SceneVersion version);

template <typename Field>
constexpr std::uint32_t recordSize(std::span<const Field> layout)
{
    return static_cast<std::uint32_t>(4 * layout.size());
}

template <typename Field>
constexpr bool hasField(std::span<const Field> layout, Field field)
{
    for (Field f : layout) {
        if (f == field) return true;
    }
    return false;
}

// Size of the whole header: magic, signature and header words.
std::uint32_t headerSize(SceneVersion version);

// The words of one record, by field. Fields the layout does not have read
// as 0.
template <typename Field>
struct RecordWords {
    std::array<std::uint32_t, static_cast<std::size_t>(Field::FieldCount)> words{};

    std::uint32_t operator[](Field field) const { return words[static_cast<std::size_t>(field)]; }
    std::uint32_t& operator[](Field field) { return words[static_cast<std::size_t>(field)]; }
    std::int32_t asSigned(Field field) const { return static_cast<std::int32_t>((*this)[field]); }
};
