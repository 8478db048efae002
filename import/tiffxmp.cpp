#include "import/tiffxmp.h"

#include <limits>

namespace {

constexpr quint16 xmlPacketTag = 700;

class TiffBytes {
  public:
    TiffBytes(const uchar *data, qint64 size, bool bigEndian)
        : m_data(data), m_size(size), m_big(bigEndian) {}
    bool has(qint64 at, qint64 bytes) const { return at >= 0 && bytes >= 0 && at <= m_size - bytes; }
    quint64 read(qint64 at, int bytes) const {
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i) {
            const quint64 b = m_data[at + (m_big ? i : bytes - 1 - i)];
            v = (v << 8) | b;
        }
        return v;
    }

  private:
    const uchar *m_data;
    qint64 m_size;
    bool m_big;
};

// Bytes per value of a TIFF field type; 0 for a type TIFF does not define.
int typeSize(quint64 type) {
    switch (type) {
    case 1: // BYTE
    case 2: // ASCII
    case 6: // SBYTE
    case 7: // UNDEFINED
        return 1;
    case 3: // SHORT
    case 8: // SSHORT
        return 2;
    case 4:  // LONG
    case 9:  // SLONG
    case 11: // FLOAT
    case 13: // IFD
        return 4;
    case 5:  // RATIONAL
    case 10: // SRATIONAL
    case 12: // DOUBLE
    case 16: // LONG8
    case 17: // SLONG8
    case 18: // IFD8
        return 8;
    default:
        return 0;
    }
}

} // namespace

qint64 tiffXmpLength(const char *data, qint64 size) {
    if (!data || size < 8)
        return -1;
    const uchar *d = reinterpret_cast<const uchar *>(data);
    bool bigEndian = false;
    if (d[0] == 'I' && d[1] == 'I')
        bigEndian = false;
    else if (d[0] == 'M' && d[1] == 'M')
        bigEndian = true;
    else
        return -1;
    const TiffBytes t(d, size, bigEndian);
    const quint64 magic = t.read(2, 2);
    // Classic TIFF: 16-bit entry counts, 12-byte entries; BigTIFF: 64-bit counts, 20-byte entries.
    const bool big = magic == 43;
    if (magic != 42 && !big)
        return -1;
    qint64 ifd = 0;
    if (big) {
        if (!t.has(8, 8) || t.read(4, 2) != 8)
            return -1;
        ifd = qint64(qMin<quint64>(t.read(8, 8), quint64(size)));
    } else {
        ifd = qint64(t.read(4, 4));
    }
    const int countBytes = big ? 8 : 2;
    const int entrySize = big ? 20 : 12;
    const int valueCountBytes = big ? 8 : 4;
    if (!t.has(ifd, countBytes))
        return -1;
    const quint64 entries = t.read(ifd, countBytes);
    for (quint64 i = 0; i < entries; ++i) {
        const qint64 at = ifd + countBytes + qint64(i) * entrySize;
        if (!t.has(at, entrySize))
            return -1;
        if (t.read(at, 2) != xmlPacketTag)
            continue;
        const int bytes = typeSize(t.read(at + 2, 2));
        const quint64 count = t.read(at + 4, valueCountBytes);
        if (bytes == 0)
            return -1;
        // Counts beyond what a qint64 holds are as absurd as any: the largest value stands for them.
        if (count > quint64(std::numeric_limits<qint64>::max()) / quint64(bytes))
            return std::numeric_limits<qint64>::max();
        return qint64(count) * bytes;
    }
    return -1;
}
