#include "import/jpegsegments.h"

#include <cstring>

namespace {

constexpr char xmpSignature[] = "http://ns.adobe.com/xap/1.0/"; // with its NUL: 29 bytes
constexpr int xmpSignatureSize = 29;

// The markers exiv2 reads a two-byte segment length after: start of frame, DHT, DQT, DRI, APPn and
// COM. After any other marker byte it looks for the next 0xFF.
inline bool markerHasLength(uchar marker) {
    return (marker >= 0xc0 && marker <= 0xcf) || (marker >= 0xe0 && marker <= 0xef) || marker == 0xdb ||
           marker == 0xdd || marker == 0xfe;
}

} // namespace

JpegSegmentWalk::Result JpegSegmentWalk::walk(const uchar *data, qint64 size) {
    if (m_pos == 0) {
        if (size < 2)
            return need(2);
        if (data[0] != 0xff || data[1] != 0xd8) {
            m_end = 0;
            return Broken;
        }
        m_pos = 2;
    }
    for (;;) {
        // The walk keeps its place between calls: a file read piece by piece is looked at
        // once, however long the run of bytes before the next marker (a file of zeros).
        qint64 p = m_pos;
        if (p < size && data[p] != 0xff) {
            const void *ff = std::memchr(data + p, 0xff, std::size_t(size - p));
            p = ff ? static_cast<const uchar *>(ff) - data : size;
        }
        if (p >= size) {
            m_pos = qMax(m_pos, size);
            return need(p + 1);
        }
        while (p < size && data[p] == 0xff)
            ++p;
        if (p >= size) {
            m_pos = size - 1; // on the last fill byte: the marker still follows a 0xFF
            return need(p + 1);
        }
        const uchar marker = data[p];
        if (marker == 0xda || marker == 0xd9) {
            m_end = p + 1;
            return Found;
        }
        if (!markerHasLength(marker)) {
            m_pos = p + 1;
            continue;
        }
        if (p + 3 > size) {
            m_pos = p - 1; // the 0xFF before the marker
            return need(p + 3);
        }
        const int length = (data[p + 1] << 8) | data[p + 2];
        if (length < 2) {
            m_end = p + 1;
            return Broken;
        }
        if (marker == 0xe1 && m_xmpLength < 0 && length >= 2 + xmpSignatureSize) {
            if (p + 3 + xmpSignatureSize > size) {
                m_pos = p - 1;
                return need(p + 3 + xmpSignatureSize);
            }
            if (std::memcmp(data + p + 3, xmpSignature, xmpSignatureSize) == 0) {
                m_xmpStart = p + 3 + xmpSignatureSize;
                m_xmpLength = length - 2 - xmpSignatureSize;
            }
        }
        m_pos = p + 1 + length;
    }
}
