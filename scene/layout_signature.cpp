/*
 * Maps each scene version to a constant word run, returned as a view of static storage that stays
 * valid for the whole program.
 */
#include "scene/layout_signature.h"

namespace {

// The first three words already tell all five runs apart: 2004 and 2005 share 11, 96 and split at
// 104 against 108.
constexpr std::uint32_t kFifa2003Signature[] = {11, 100, 104, 20, 8, 8, 24, 12, 20, 84, 12, 8, 24};
constexpr std::uint32_t kFifa2004Signature[] = {11, 96, 104, 20, 8, 8, 24, 12, 20, 80, 12, 8};
constexpr std::uint32_t kFifa2005Signature[] = {11, 96, 108, 20, 8, 8, 24, 12, 20, 88, 12, 8};
constexpr std::uint32_t kCl0405Signature[] = {11, 112, 108, 20, 8, 4, 8, 24, 12, 20, 88, 12, 8, 0xFFFFFFFF};
constexpr std::uint32_t kFifa06Signature[] = {13, 112, 108, 20, 8, 8, 24, 12, 20, 88, 4, 12, 4, 8};

}  // namespace

std::span<const std::uint32_t> layoutSignature(SceneVersion version)
{
    switch (version) {
    case SceneVersion::FIFA2003: return kFifa2003Signature;
    case SceneVersion::FIFA2004: return kFifa2004Signature;
    case SceneVersion::FIFA2005: return kFifa2005Signature;
    case SceneVersion::CL0405: return kCl0405Signature;
    case SceneVersion::FIFA06: return kFifa06Signature;
    case SceneVersion::None: break;
    }
    // Reached for None, whose empty span would match as a prefix of anything.
    return {};
}
