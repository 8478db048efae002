#pragma once

#include <QtGlobal>

// Follows exiv2's walk over a JPEG's segments: skip to the next 0xFF, skip fill bytes, read the
// marker; start of scan and end of image stop it, markers with a length are skipped whole. On the
// way it notes the first XMP segment, the one exiv2 decodes. The walk keeps its place between
// calls, so a file read piece by piece is looked at once.
class JpegSegmentWalk {
  public:
    enum Result { Found, NeedMore, Broken };

    // Walks what `data` holds (the file from its first byte). Found: end() is the offset after the
    // stopping marker. NeedMore: call again with at least needed() bytes.
    Result walk(const uchar *data, qint64 size);

    // Found: the offset after the stopping marker. Broken: after the marker whose segment length
    // is impossible (0 when the data does not start a JPEG).
    qint64 end() const { return m_end; }
    qint64 needed() const { return m_needed; }
    // The first XMP packet's place; a negative length when the walk met none.
    qint64 xmpStart() const { return m_xmpStart; }
    qint64 xmpLength() const { return m_xmpLength; }

  private:
    Result need(qint64 bytes) {
        m_needed = bytes;
        return NeedMore;
    }
    qint64 m_pos = 0;
    qint64 m_end = 0;
    qint64 m_needed = 0;
    qint64 m_xmpStart = 0;
    qint64 m_xmpLength = -1;
};
