/*
 * Holds the record layouts and the small readers around them to fixed numbers and to each other.
 * The layout signature of a version is the common reference: record sizes must equal its words,
 * header offsets are counted from its length, and detectVersion must recognise the same words at
 * the start of a file. The other tests pin down the edges of tag packing, of reads past the end
 * and of version names. ByteBuilder composes the inputs in memory, and the tests share no state.
 */
#include "byte_builder.h"
#include "scene/layout_signature.h"
#include "scene/records.h"
#include "scene/scene_bytes.h"
#include "scene/target_tag.h"

#include <gtest/gtest.h>


// The record layouts must agree with the sizes each version's signature
// states: header size, entry size and the per-record words.
TEST(RecordLayouts, AgreeWithTheLayoutSignatures)
{
    for (SceneVersion v : kAllSceneVersions) {
        SCOPED_TRACE(std::string(versionName(v)));
        const auto signature = layoutSignature(v);
        // The comparison begins at word 1; word 0 is not matched with a size here.
        EXPECT_EQ(headerSize(v), signature[1]);
        EXPECT_EQ(recordSize(entryLayout(v)), signature[2]);
        EXPECT_EQ(recordSize(debugEntryLayout(v)), signature[3]);
        EXPECT_EQ(recordSize(sceneCallLayout(v)), signature[4]);
        // From here the CL0405 signature has one extra word (UnknownEntry).
        std::size_t next = 5;
        // From here next walks the signature, so the checks must stand in the order of its words,
        // and a version must take exactly the optional words it has. FIFA2004 takes none and ends
        // at 12; CL0405 takes one here and one at the end and comes to 14.
        if (v == SceneVersion::CL0405) {
            EXPECT_EQ(recordSize(unknownEntryLayout(v)), signature[next++]);
        }
        // EXPECT_EQ evaluates its arguments once, so next++ moves on by one word per check.
        EXPECT_EQ(recordSize(formatArgumentLayout(v)), signature[next++]);
        EXPECT_EQ(recordSize(texBlockLayout(v)), signature[next++]);
        EXPECT_EQ(recordSize(textureLayout(v)), signature[next++]);
        EXPECT_EQ(recordSize(assignmentLayout(v)), signature[next++]);
        EXPECT_EQ(recordSize(modelBlockLayout(v)), signature[next++]);
        if (v == SceneVersion::FIFA06) {
            // Compared with a plain number instead of a record layout. Without this step each
            // later size would be compared with the word before its own.
            EXPECT_EQ(signature[next++], 4u);  // LayerNameTable slot
        }
        EXPECT_EQ(recordSize(layerOptionLayout(v)), signature[next++]);
        if (v == SceneVersion::FIFA06) {
            EXPECT_EQ(signature[next++], 4u);  // VariableNameTable slot
        }
        EXPECT_EQ(recordSize(variableLayout(v)), signature[next++]);
        if (v == SceneVersion::FIFA2003) {
            EXPECT_EQ(recordSize(lightConfigLayout(v)), signature[next++]);
        }
        if (v == SceneVersion::CL0405) {
            EXPECT_EQ(signature[next++], 0xFFFFFFFFu);
        }
        // Catches words at the end of a signature that no check above has taken.
        EXPECT_EQ(next, signature.size());
    }
    // None has a header size too, checked as a plain number and not against a signature.
    EXPECT_EQ(headerSize(SceneVersion::None), 48u);
}

TEST(RecordLayouts, PlaceFieldsAtTheDocumentedOffsets)
{
    // A field is one word of four bytes, so index i lies at byte 4 * i; -1 stands for a field that
    // the layout lacks. In FIFA2005 PoolNameOffset has index 24, hence 96, and pushes NameOffset
    // on to 100.
    auto offsetOf = [](auto layout, auto field) {
        for (std::size_t i = 0; i < layout.size(); ++i) {
            if (layout[i] == field) return static_cast<int>(4 * i);
        }
        return -1;
    };
    EXPECT_EQ(offsetOf(entryLayout(SceneVersion::FIFA2004), EntryField::NameOffset), 96);
    EXPECT_EQ(offsetOf(entryLayout(SceneVersion::FIFA2004), EntryField::PoolNameOffset), -1);
    EXPECT_EQ(offsetOf(entryLayout(SceneVersion::FIFA2005), EntryField::PoolNameOffset), 96);
    EXPECT_EQ(offsetOf(entryLayout(SceneVersion::FIFA2005), EntryField::NameOffset), 100);
    EXPECT_EQ(offsetOf(modelBlockLayout(SceneVersion::FIFA2004), ModelBlockField::FormatArgumentCount), 32);
    EXPECT_EQ(offsetOf(modelBlockLayout(SceneVersion::FIFA2005), ModelBlockField::FormatArgumentCount), 40);
    EXPECT_EQ(offsetOf(modelBlockLayout(SceneVersion::FIFA2003), ModelBlockField::LightConfigOffset), 72);
    EXPECT_EQ(offsetOf(modelBlockLayout(SceneVersion::FIFA2004), ModelBlockField::LightConfigOffset), -1);
    // Header offsets (after magic and signature) of the CL0405 and FIFA06 extras.
    auto headerOffset = [&](SceneVersion v, HeaderField f) {
        // The layout starts behind the four bytes of the magic and the signature. With the 14
        // words of FIFA06 that is 4 + 56 = 60, and SceneEntryCount, at byte 4 of the layout, comes
        // to 64. A missing field would give one less than a multiple of four and so match none of
        // the numbers below.
        return 4 + 4 * static_cast<int>(layoutSignature(v).size()) + offsetOf(headerLayout(v), f);
    };
    EXPECT_EQ(headerOffset(SceneVersion::FIFA2003, HeaderField::NumRenderSlots), 76);
    EXPECT_EQ(headerOffset(SceneVersion::CL0405, HeaderField::UnknownEntriesOffset), 104);
    EXPECT_EQ(headerOffset(SceneVersion::FIFA06, HeaderField::SceneEntryCount), 64);
    EXPECT_EQ(headerOffset(SceneVersion::FIFA06, HeaderField::VariableNameTableOffset), 104);
    EXPECT_EQ(headerOffset(SceneVersion::FIFA06, HeaderField::HeaderEndMarker), 108);
}

TEST(TargetTag, PacksInReverseByteOrder)
{
    // b0 to b3 are the bytes in the order in which they are stored; decoded differs from tag where
    // the tag is longer than four characters.
    struct Case { const char* tag; std::uint8_t b0, b1, b2, b3; const char* decoded; };
    const Case cases[] = {
        {"ABCD", 0x44, 0x43, 0x42, 0x41, "ABCD"},
        {"AB", 0x00, 0x00, 0x42, 0x41, "AB"},
        {"A", 0x00, 0x00, 0x00, 0x41, "A"},
        {"ABCDE", 0x44, 0x43, 0x42, 0x41, "ABCD"},
        {"", 0, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        // The first character goes into the last byte and unused places stay zero, so "AB" is
        // stored as 00 00 42 41. Unpacking leaves the zeros out again. A fifth character is
        // dropped.
        const std::uint32_t word = packTargetTag(c.tag);
        EXPECT_EQ(ByteBuilder().u32(word).bytes, (std::vector<std::uint8_t>{c.b0, c.b1, c.b2, c.b3})) << c.tag;
        EXPECT_EQ(unpackTargetTag(word), c.decoded);
    }
    // The explicit length keeps the NUL and the B in the view. The NUL ends the tag, so the B is
    // not packed.
    EXPECT_EQ(packTargetTag(std::string_view("A\0B", 3)), packTargetTag("A"));
}

TEST(DetectVersion, RecognisesOnlyTheExactSignatures)
{
    auto fileWith = [](std::initializer_list<std::uint32_t> signature) {
        ByteBuilder b;
        // The zeros behind the words make the file long enough that a rejection comes from the
        // words and not from a missing end.
        b.str("SGSM", false).words(signature).zeros(64);
        return b;
    };
    for (SceneVersion v : kAllSceneVersions) {
        ByteBuilder b;
        b.str("SGSM", false);
        for (std::uint32_t w : layoutSignature(v)) b.u32(w);
        // Nothing follows the signature here: the magic and the words alone are enough.
        EXPECT_EQ(detectVersion(SceneBytes{b.bytes}), v);
        // Cut inside the signature: not recognised.
        b.bytes.resize(4 + 4 * layoutSignature(v).size() - 1);
        // A single missing byte is enough: with 12 words the file is cut to 4 + 48 - 1 = 51 bytes.
        EXPECT_EQ(detectVersion(SceneBytes{b.bytes}), SceneVersion::None);
    }
    // FIFA2005 start with the FIFA2004 model block size.
    EXPECT_EQ(detectVersion(SceneBytes{fileWith({11, 96, 108, 20, 8, 8, 24, 12, 20, 80, 12, 8}).bytes}), SceneVersion::None);
    // CL0405 whose last word is 0.
    EXPECT_EQ(detectVersion(SceneBytes{fileWith({11, 112, 108, 20, 8, 4, 8, 24, 12, 20, 88, 12, 8, 0}).bytes}), SceneVersion::None);
    ByteBuilder wrongMagic;
    wrongMagic.str("SGSN", false).words({11, 96, 104, 20, 8, 8, 24, 12, 20, 80, 12, 8});
    EXPECT_EQ(detectVersion(SceneBytes{wrongMagic.bytes}), SceneVersion::None);
    EXPECT_EQ(detectVersion(SceneBytes{}), SceneVersion::None);
}

TEST(SceneBytes, ReadsZeroPastTheEndAndStringsToTheEnd)
{
    ByteBuilder b;
    // Six bytes in all: the word at 0 and two letters at 4.
    b.u32(7).str("ab", false);
    const SceneBytes file{b.bytes};
    EXPECT_EQ(file.wordAt(0), 7u);
    EXPECT_EQ(file.wordAt(3), 0u);  // only three bytes left
    // The offset must not be cut to 32 bits: the low half of 1ull << 40 is 0, where the word is 7.
    EXPECT_EQ(file.wordAt(1ull << 40), 0u);
    EXPECT_EQ(file.stringAt(4), "ab");  // no terminator: ends at the end of the file
    // Offset 6 is the size of the file, the first one outside it.
    EXPECT_EQ(file.stringAt(6), "");
    EXPECT_EQ(file.stringAt(0xFFFFFFFF), "");
}

TEST(SceneVersionNames, MatchInAnyLetterCaseWithoutTrimming)
{
    EXPECT_EQ(versionFromTypeText("FIFA06"), SceneVersion::FIFA06);
    EXPECT_EQ(versionFromTypeText("Fifa06"), SceneVersion::FIFA06);
    EXPECT_EQ(versionFromTypeText("cl0405"), SceneVersion::CL0405);
    EXPECT_EQ(versionFromTypeText(" fifa06"), SceneVersion::None);
    // The text that versionName gives for None reads back as None, like other texts that match no
    // version.
    EXPECT_EQ(versionFromTypeText("UNKNOWN"), SceneVersion::None);
    EXPECT_EQ(versionFromTypeText(""), SceneVersion::None);
    EXPECT_EQ(versionName(SceneVersion::None), "UNKNOWN");
}
