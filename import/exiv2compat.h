#pragma once

// The differences between the exiv2 0.27 and 0.28 APIs that the reader meets, in one place.
// Only orbisk_exiv's sources include this (and with it exiv2).

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <limits>
#include <memory>

namespace exiv2compat {

using ImagePtr = std::unique_ptr<Exiv2::Image>;

#if EXIV2_TEST_VERSION(0, 28, 0)
using Error = Exiv2::Error;
using Size = size_t; // ImageFactory::open(const byte *, size_t)
#else
using Error = Exiv2::AnyError;
using Size = long; // ImageFactory::open(const byte *, long): 32 bits on Windows
#endif

// The largest number of bytes exiv2 accepts for an image in memory.
constexpr long long maxSize = static_cast<long long>(
    std::min<unsigned long long>(static_cast<unsigned long long>(std::numeric_limits<Size>::max()),
                                 std::numeric_limits<long long>::max()));

// The IFD an EXIF key or entry belongs to, as a number: 0.28 made ifdId() a scoped enum.
template <class KeyOrDatum> int ifdNumber(const KeyOrDatum &k) {
    return static_cast<int>(k.ifdId());
}

// 0.27 hands out a std::auto_ptr, 0.28 a std::unique_ptr; both give their image up to ours.
inline ImagePtr openMemory(const unsigned char *data, long long size) {
    auto image =
        Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(data), static_cast<Size>(size));
    return ImagePtr(image.release());
}

// The same for a file: 0.27 and 0.28 differ only in the pointer they hand out.
inline ImagePtr openFile(const std::string &path) {
    auto image = Exiv2::ImageFactory::open(path);
    return ImagePtr(image.release());
}

} // namespace exiv2compat
