#include "scene_generator.h"

#include "scene_calls.h"

#include <bit>
#include <random>
#include <string_view>
#include <vector>

namespace {

// The state of one generation: the random source, the options, and the
// texts made so far, from which repeated names are drawn.
struct Generator {
    std::mt19937_64 random;
    SceneGeneratorOptions options;
    SceneVersion version;
    GeneratedScene& scene;
    std::vector<std::string_view> names{};  // earlier names, for repeats

    std::uint32_t below(std::uint32_t bound) { return static_cast<std::uint32_t>(random() % bound); }
    bool chance(std::uint32_t percent) { return below(100) < percent; }
    std::uint32_t word() { return static_cast<std::uint32_t>(random()); }
    std::size_t count(std::uint32_t most) { return below(most + 1); }

    std::string_view keep(std::string text)
    {
        scene.texts.push_back(std::move(text));
        return scene.texts.back();
    }

    // A name: often plain, sometimes empty, repeated, long, or holding the
    // bytes a document must escape and bytes of 128 and above.
    std::string_view name(bool mayBeEmpty = true)
    {
        static constexpr std::string_view kAwkward[] = {
            "&", "<", ">", "\"", "'", "\t", "\n", "\r", "\xC3\xA9", "\x80", "\xFF", " ", "&amp;", "]]>", "%d", "NULL",
        };
        const std::uint32_t kind = below(100);
        if (kind < 8 && mayBeEmpty) return {};
        if (kind < 25 && !names.empty()) {
            const std::string_view earlier = names[below(static_cast<std::uint32_t>(names.size()))];
            if (!earlier.empty() || mayBeEmpty) return earlier;
        }
        std::string text;
        if (kind < 30) {
            text.assign(200 + below(200), static_cast<char>('a' + below(26)));
        } else {
            const std::size_t parts = 1 + below(4);
            for (std::size_t i = 0; i < parts; ++i) {
                if (chance(30)) {
                    const std::string_view awkward = kAwkward[below(std::size(kAwkward))];
                    // With names in UTF-8 only, a byte of 128 and above that is no
                    // UTF-8 becomes the two bytes of "é".
                    text += options.namesInUtf8 && static_cast<unsigned char>(awkward[0]) >= 0x80 ? "\xC3\xA9" : awkward;
                } else {
                    text += "name";
                    text += std::to_string(below(1000));
                }
            }
        }
        const std::string_view kept = keep(std::move(text));
        names.push_back(kept);
        return kept;
    }

    // An accessor text. With an accessor name table it is a name, never
    // empty when losses are avoided (the empty text is the null accessor);
    // a name made only of white space is among them. In FIFA06 it is a
    // number, written signed or unsigned, or null.
    std::string_view accessor()
    {
        if (!hasAccessorNameTable(version)) {
            if (chance(10)) return {};
            const std::uint32_t number = chance(50) ? below(5000) : word();
            return keep(chance(50) ? std::to_string(static_cast<std::int32_t>(number)) : std::to_string(number));
        }
        if (!options.avoidFormatLosses && chance(10)) return {};
        if (chance(5)) return keep(chance(50) ? " \t " : "\n");
        return name(false);
    }

    // An accessor of an entry or a model block, whose line is left out of
    // the document when it is null: null loses nothing there.
    std::string_view optionalAccessor() { return chance(15) ? std::string_view() : accessor(); }

    // Records of one accessor, that of `AccessorField`.
    template <auto AccessorField>
    List<RecordValues<decltype(AccessorField)>> recordsOfOneAccessor(std::uint32_t most)
    {
        List<RecordValues<decltype(AccessorField)>> list(count(most));
        for (auto& record : list) record[AccessorField].setText(accessor());
        return list;
    }

    // A NameFormat: a format text, or "(null)" for none.
    std::string_view nameFormat()
    {
        if (chance(20)) return chance(50) ? "(null)" : "(NULL)";
        return name();
    }

    // A number that prints and reads back as the same bits: any finite
    // value, subnormals and signed zeros, the infinities, and the NaNs that
    // "nan" and "-nan" read as.
    float floatValue()
    {
        switch (below(8)) {
        case 0: return std::bit_cast<float>(word() & 0x807FFFFF);  // subnormal or signed zero
        case 1: return std::bit_cast<float>(chance(50) ? 0x7F800000u : 0xFF800000u);
        case 2: return std::bit_cast<float>(chance(50) ? 0x7FC00000u : 0xFFC00000u);
        case 3: return static_cast<float>(below(2001)) / 4.0f - 250.0f;
        default: {
            const std::uint32_t bits = word();
            return (bits & 0x7F800000) == 0x7F800000 ? 1.2345678f : std::bit_cast<float>(bits);
        }
        }
    }

    // A 32-bit field printed as a signed decimal.
    std::uint32_t integer() { return chance(50) ? below(10) : word(); }

    Texture texture()
    {
        Texture texture{.FormatArguments = recordsOfOneAccessor<FormatArgumentField::FormatArgumentAccessor>(3)};
        texture.fields[TextureField::NameFormatOffset].setText(nameFormat());
        texture.fields.word(TextureField::FormatArgumentCount) =
            static_cast<std::uint32_t>(texture.FormatArguments.size());
        return texture;
    }

    // A tag of up to four bytes, none of them zero (with names in UTF-8,
    // printable ASCII); longer tags are cut when written.
    std::string_view tag()
    {
        std::string text;
        const std::size_t length = count(chance(10) ? 6 : 4);
        for (std::size_t i = 0; i < length; ++i) {
            auto byte = static_cast<unsigned char>(chance(80) ? 'A' + below(26) : 1 + below(255));
            if (options.namesInUtf8 && (byte < 0x20 || byte > 0x7E)) byte = static_cast<unsigned char>('!' + byte % 94);
            text.push_back(static_cast<char>(byte));
        }
        return keep(std::move(text));
    }

    TexBlock texBlock()
    {
        TexBlock block;
        block.fields[TexBlockField::NameOffset].setText(name());
        block.Textures.resize(count(3));
        for (Texture& texture : block.Textures) texture = this->texture();
        block.TextureAssignments.resize(count(3));
        for (TextureAssignment& assignment : block.TextureAssignments) {
            assignment[AssignmentField::TargetTag].setText(tag());
            assignment[AssignmentField::SourceTagAccessor].setText(accessor());
        }
        block.fields.word(TexBlockField::TextureCount) = static_cast<std::uint32_t>(block.Textures.size());
        block.fields.word(TexBlockField::AssignmentCount) = static_cast<std::uint32_t>(block.TextureAssignments.size());
        return block;
    }

    ModelBlock modelBlock()
    {
        using M = ModelBlockField;
        ModelBlock block;
        block.fields.word(M::RenderSlot) = integer();
        block.fields[M::NameFormatOffset].setText(nameFormat());
        block.fields[M::NearClipAccessor].setText(optionalAccessor());
        block.fields[M::FarClipAccessor].setText(optionalAccessor());
        block.fields.word(M::Order) = integer();
        block.fields.word(M::LevelOfDetail) = integer();
        if (hasMorphAccessors(version)) {
            block.fields[M::MorphWeightsAccessor].setText(optionalAccessor());
            block.fields[M::MorphWeightsCountAccessor].setText(optionalAccessor());
        }
        block.FormatArguments = recordsOfOneAccessor<FormatArgumentField::FormatArgumentAccessor>(3);
        block.LayerOptions.resize(count(3));
        for (LayerOption& option : block.LayerOptions) {
            option[LayerOptionField::LayerNameRef].setText(name());
            option[LayerOptionField::LayerStateAccessor].setText(accessor());
        }
        block.Variables.resize(count(3));
        for (Variable& variable : block.Variables) {
            variable[VariableField::VariableNameRef].setText(name());
            variable[VariableField::ValueAccessor].setText(accessor());
        }
        block.fields.word(M::FormatArgumentCount) = static_cast<std::uint32_t>(block.FormatArguments.size());
        block.fields.word(M::LayerOptionCount) = static_cast<std::uint32_t>(block.LayerOptions.size());
        block.fields.word(M::VariableCount) = static_cast<std::uint32_t>(block.Variables.size());
        block.fields[M::ModelTransformAccessor].setText(optionalAccessor());
        block.fields[M::ModelDrawStatusAccessor].setText(optionalAccessor());
        block.fields[M::ModelColorAccessor].setText(optionalAccessor());
        if (hasLightConfig(version) && chance(60)) {
            LightConfig& light = block.LightConfig.make();
            for (LightConfigField field : lightConfigLayout(version)) {
                if (field != LightConfigField::Reserved) light[field].setText(accessor());
            }
        }
        return block;
    }

    SceneEntry sceneEntry()
    {
        using E = EntryField;
        SceneEntry entry;
        RecordValues<EntryField>& fields = entry.fields;
        fields[E::ObjectIdAccessor].setText(optionalAccessor());
        fields.word(E::ObjectId) = integer();
        fields[E::DrawStatusAccessor].setText(optionalAccessor());
        fields[E::PoseAccessor].setText(optionalAccessor());
        fields[E::TransformAccessor].setText(optionalAccessor());
        if (chance(60)) {
            fields.word(E::HasBounds) = 1;
            for (EntryField word : {E::BoundingCenterX, E::BoundingCenterY, E::BoundingCenterZ, E::BoundingRadius}) {
                fields.word(word) = std::bit_cast<std::uint32_t>(floatValue());
            }
        }
        fields[E::KValueAccessor].setText(optionalAccessor());
        entry.TexBlocks.resize(count(2));
        for (TexBlock& block : entry.TexBlocks) block = texBlock();
        entry.ModelBlocks.resize(count(2));
        for (ModelBlock& block : entry.ModelBlocks) block = modelBlock();
        fields.word(E::TexBlockCount) = static_cast<std::uint32_t>(entry.TexBlocks.size());
        fields.word(E::ModelBlockCount) = static_cast<std::uint32_t>(entry.ModelBlocks.size());
        fields[E::InitAccessor].setText(optionalAccessor());
        fields[E::PreRenderAccessor].setText(optionalAccessor());
        fields.word(E::RenderSlot) = integer();
        fields[E::PurgeAccessor].setText(optionalAccessor());
        fields[E::ObjectDataAccessor].setText(optionalAccessor());
        if (hasPoolName(version)) fields[E::PoolNameOffset].setText(name());
        fields[E::NameOffset].setText(name());
        return entry;
    }

    // A call of an accessor or of an entry by name. Without losses only
    // entries with a name are called.
    SceneCall sceneCall(const List<SceneEntry>& entries)
    {
        std::vector<std::string_view> targets;
        for (const SceneEntry& entry : entries) {
            const std::string_view entryName = entry.fields[EntryField::NameOffset].text();
            if (!entryName.empty()) targets.push_back(entryName);
        }
        if (!targets.empty() && chance(60)) return sceneCallOf(targets[below(static_cast<std::uint32_t>(targets.size()))]);
        if (!options.avoidFormatLosses && chance(30)) return sceneCallOf(name(false));
        return callOfAccessor(accessor());
    }

    // A VarType: a list of integers (as the document writes it, which the
    // writer rewrites), or a plain type name.
    std::string_view varType()
    {
        if (chance(50)) return name();
        std::string text = "list{";
        const std::size_t items = count(4);
        for (std::size_t i = 0; i < items; ++i) {
            if (i > 0) text += ',';
            text += options.avoidFormatLosses ? std::to_string(static_cast<std::int32_t>(word()))
                                              : std::to_string(static_cast<std::int64_t>(random()));
        }
        text += '}';
        return keep(std::move(text));
    }

    DebugEntry debugEntry()
    {
        DebugEntry entry;
        entry[DebugEntryField::VarNameOffset].setText(name());
        entry[DebugEntryField::LayerNameOffset].setText(name());
        entry[DebugEntryField::VarTypeOffset].setText(varType());
        entry[DebugEntryField::ValueAccessor].setText(accessor());
        return entry;
    }
};

}  // namespace

GeneratedScene generateScene(std::uint64_t seed, SceneVersion version, const SceneGeneratorOptions& options)
{
    GeneratedScene scene;
    scene.version = version;
    Generator generator{.random = std::mt19937_64(seed), .options = options, .version = version, .scene = scene};
    const std::uint32_t size = static_cast<std::uint32_t>(options.size > 0 ? options.size : 0);
    SceneModel& model = scene.model;
    model.NumRenderSlots = generator.integer();
    model.SceneEntries.resize(generator.count(size));
    for (SceneEntry& entry : model.SceneEntries) entry = generator.sceneEntry();
    model.SceneCalls.resize(generator.count(size));
    for (SceneCall& call : model.SceneCalls) call = generator.sceneCall(model.SceneEntries);
    model.DebugEntries.resize(generator.count(size));
    for (DebugEntry& entry : model.DebugEntries) entry = generator.debugEntry();
    if (hasUnknownEntries(version)) model.UnknownEntries = generator.recordsOfOneAccessor<UnknownEntryField::UnknownAccessor>(size);
    return scene;
}
