/*
 * Turns a blended TIFF sphere into a JPEG with its caps filled, in two passes over the same TIFF.
 * The first pass hands the rows from the top to SkyFill's gather(), and finish() then settles the
 * edges and ring colours. The second pass opens the TIFF anew, has fill() turn its rows into RGB
 * bytes and passes them straight to the JPEG writer. One row of pixels and one of bytes are reused
 * throughout. Failures of either library come back as a false result with the caller's error
 * string set, libtiff's by way of a thread-local message and libjpeg's by way of a long jump.
 */
#include "stitch/spherefill.h"

#include <QFile>

#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#include <jpeglib.h>
#include <tiffio.h>

namespace {

// libtiff reports through process-wide handlers: its last error is kept for the message, its
// warnings (tags it does not know, which blenders write) are not shown.
thread_local QString lastTiffError;

// libtiff hands over a format and its arguments, which are valid only during this call, so the
// text is formatted at once. Anything past 511 characters is cut off. The string is thread-local,
// so two spheres read on different threads do not mix their messages.
void tiffError(const char *module, const char *format, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    lastTiffError =
        module ? QStringLiteral("%1: %2").arg(QString::fromLocal8Bit(module), QString::fromLocal8Bit(text))
               : QString::fromLocal8Bit(text);
}

void tiffWarning(const char *, const char *, va_list) {}

// The handlers belong to the whole process, so they are installed a single time however many
// readers are opened, and from whichever thread comes first.
void quietTiff() {
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(tiffError);
        TIFFSetWarningHandler(tiffWarning);
    });
}

bool cancelled(const SphereFillRequest &request) {
    return request.cancel && request.cancel->load();
}

// A TIFF's rows, from the top, as the fill's pixels: RGB or grey, 8 or 16 bits, with or without
// an alpha channel (none: all of it covered).
class TiffRows {
  public:
    ~TiffRows() {
        if (m_tiff)
            TIFFClose(m_tiff);
    }

    bool open(const QString &path, QString *error) {
        quietTiff();
        // Cleared first, so that the message below cannot carry an error left by an earlier file.
        lastTiffError.clear();
        // Read, not mapped: a 16384 x 8192 blend would otherwise be counted whole in memory.
        m_tiff = TIFFOpen(QFile::encodeName(path).constData(), "rm");
        if (!m_tiff) {
            *error = QStringLiteral("cannot read the blended sphere %1: %2").arg(path, lastTiffError);
            return false;
        }
        uint32_t width = 0, height = 0;
        uint16_t samples = 0, bits = 0, format = 0, planar = 0, photometric = 0;
        TIFFGetField(m_tiff, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(m_tiff, TIFFTAG_IMAGELENGTH, &height);
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_SAMPLEFORMAT, &format);
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_PLANARCONFIG, &planar);
        // This tag has no default in libtiff, so a file without it is judged by its samples: three
        // or more are taken as RGB, fewer as grey with black at 0.
        if (!TIFFGetField(m_tiff, TIFFTAG_PHOTOMETRIC, &photometric))
            photometric = samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
        m_width = int(width);
        m_height = int(height);
        m_samples = samples;
        m_bits = bits;
        m_colours = photometric == PHOTOMETRIC_RGB ? 3 : 1;
        // One sample beyond the colours is the alpha: 4 for RGB, 2 for grey. More than one extra
        // is turned down below.
        m_alpha = samples > m_colours;
        uint16_t extraCount = 0;
        uint16_t *extraTypes = nullptr;
        // Associated alpha means the colours are already multiplied by it, which convert() has to
        // undo. Without the tag the colours are taken as they stand.
        if (m_alpha && TIFFGetField(m_tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes) && extraCount > 0)
            m_associated = extraTypes[0] == EXTRASAMPLE_ASSOCALPHA;
        QString problem;
        // The limit of 1048576 either way keeps the sizes well inside an int, which the row and
        // column counters use.
        if (width == 0 || height == 0 || width > 1u << 20 || height > 1u << 20)
            problem = QStringLiteral("its size %1 x %2").arg(width).arg(height);
        else if (TIFFIsTiled(m_tiff))
            problem = QStringLiteral("tiles");
        else if (planar != PLANARCONFIG_CONTIG)
            problem = QStringLiteral("separate colour planes");
        else if (format != SAMPLEFORMAT_UINT || (bits != 8 && bits != 16))
            problem = QStringLiteral("%1-bit samples of format %2").arg(bits).arg(format);
        else if ((photometric != PHOTOMETRIC_RGB && photometric != PHOTOMETRIC_MINISBLACK) ||
                 samples < m_colours || samples > m_colours + 1)
            problem = QStringLiteral("%1 samples of colour model %2").arg(samples).arg(photometric);
        if (!problem.isEmpty()) {
            *error =
                QStringLiteral("the blended sphere %1 has %2, which orbisk does not read").arg(path, problem);
            return false;
        }
        // The size is in bytes, not samples: 16384 columns of 16-bit RGBA need 16384 * 4 * 2 =
        // 131072.
        m_line.resize(size_t(TIFFScanlineSize(m_tiff)));
        m_row = 0;
        return true;
    }

    int width() const { return m_width; }
    int height() const { return m_height; }

    // The next row into `pixels` (width() of them).
    bool next(SkyFill::Pixel *pixels, QString *error) {
        lastTiffError.clear();
        // Rows are asked for strictly in order, which compressed scanlines need, since going back
        // would mean decoding again from the start of a strip. Asking beyond the last row fails
        // here as well.
        if (m_row >= m_height || TIFFReadScanline(m_tiff, m_line.data(), uint32_t(m_row), 0) < 0) {
            *error =
                QStringLiteral("cannot read row %1 of the blended sphere: %2").arg(m_row).arg(lastTiffError);
            return false;
        }
        ++m_row;
        // Both depths end up in levels of 0 to 255, as SkyFill expects: a 16-bit sample of 65535
        // becomes 255, one of 13107 becomes 51. The last argument is the sample value that stands
        // for full alpha.
        if (m_bits == 8)
            convert(m_line.data(), pixels, 1.0f, 255.0f);
        else
            convert(reinterpret_cast<const uint16_t *>(m_line.data()), pixels, 255.0f / 65535, 65535.0f);
        return true;
    }

  private:
    template <typename T> void convert(const T *in, SkyFill::Pixel *out, float scale, float full) const {
        for (int c = 0; c < m_width; ++c, in += m_samples) {
            SkyFill::Pixel &p = out[c];
            p.r = in[0] * scale;
            // Grey has a single sample, which is repeated into green and blue. The alpha then sits
            // at index 1 instead of 3.
            p.g = in[m_colours == 3 ? 1 : 0] * scale;
            p.b = in[m_colours == 3 ? 2 : 0] * scale;
            p.alpha = m_alpha ? in[m_colours] / full : 1.0f;
            // Alpha 0 is left out because it would divide by zero, and alpha 1 because it changes
            // nothing. For example, a stored 60 at alpha 0.5 is really a colour of 120.
            if (m_associated && p.alpha > 0 && p.alpha < 1) {
                p.r /= p.alpha;
                p.g /= p.alpha;
                p.b /= p.alpha;
            }
        }
    }

    TIFF *m_tiff = nullptr;
    int m_width = 0, m_height = 0, m_samples = 0, m_bits = 0, m_colours = 0;
    bool m_alpha = false, m_associated = false;
    int m_row = 0;
    std::vector<unsigned char> m_line;
};

// libjpeg's failures end in a jump back to the call that caused them: each call into it is wrapped
// on its own, so that no object of ours lies between the jump and its target.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg knows only the jpeg_error_mgr, so the cast back to JpegErrors relies on `manager`
// staying its first member. The message is formatted before the jump, while libjpeg's state still
// describes the error. An error_exit handler must not return, hence the jump.
void jpegFailed(j_common_ptr info) {
    JpegErrors *errors = reinterpret_cast<JpegErrors *>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void jpegSilent(j_common_ptr) {}

// A JPEG written a row of RGB at a time.
class JpegRows {
  public:
    // The error manager has to be in place before jpeg_create_compress, which already reports
    // through it.
    JpegRows() {
        m_info.err = jpeg_std_error(&m_errors.manager);
        m_errors.manager.error_exit = jpegFailed;
        m_errors.manager.output_message = jpegSilent;
        m_errors.message[0] = 0;
        jpeg_create_compress(&m_info);
    }
    // Releases libjpeg's memory whether or not compression was started or finished. The file is
    // closed here only when close() did not get that far.
    ~JpegRows() {
        jpeg_destroy_compress(&m_info);
        if (m_file)
            std::fclose(m_file);
    }

    bool open(const QString &path, int width, int height, int quality, QString *error) {
        m_path = path;
        m_file = std::fopen(QFile::encodeName(path).constData(), "wb");
        if (!m_file) {
            *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
        // failed() fills in the message and returns false, so the expression is true exactly when
        // start() succeeded.
        return start(width, height, quality) || failed(error);
    }

    bool write(const quint8 *rgb, QString *error) { return writeRow(rgb) || failed(error); }

    // A full disk may show only when the buffers are written out, so the flush, the stream's error
    // flag and the closing itself are all checked before the file counts as written.
    bool close(QString *error) {
        if (!finish())
            return failed(error);
        const bool flushed = std::fflush(m_file) == 0 && !std::ferror(m_file);
        const bool closed = std::fclose(m_file) == 0;
        // After fclose the stream is gone even if it reported an error, so the pointer is dropped
        // before the result is looked at and the destructor does not close it twice.
        m_file = nullptr;
        if (!flushed || !closed) {
            *error = QStringLiteral("cannot write %1").arg(m_path);
            return false;
        }
        return true;
    }

  private:
    bool start(int width, int height, int quality) {
        // setjmp gives 0 when called and 1 when jpegFailed jumps back. The target is valid only
        // while the function that set it is still running, so start(), writeRow() and finish()
        // each set their own.
        if (setjmp(m_errors.jump))
            return false;
        jpeg_stdio_dest(&m_info, m_file);
        m_info.image_width = JDIMENSION(width);
        m_info.image_height = JDIMENSION(height);
        m_info.input_components = 3;
        m_info.in_color_space = JCS_RGB;
        // The defaults depend on in_color_space, so that is set before. They also reset the
        // quantisation tables, so the quality comes after.
        jpeg_set_defaults(&m_info);
        jpeg_set_quality(&m_info, quality, TRUE);
        jpeg_start_compress(&m_info, TRUE);
        return true;
    }
    bool writeRow(const quint8 *rgb) {
        if (setjmp(m_errors.jump))
            return false;
        // libjpeg's row type is not const, though the compressor only reads from it.
        JSAMPROW row = const_cast<JSAMPROW>(rgb);
        jpeg_write_scanlines(&m_info, &row, 1);
        return true;
    }
    bool finish() {
        if (setjmp(m_errors.jump))
            return false;
        jpeg_finish_compress(&m_info);
        return true;
    }
    bool failed(QString *error) const {
        *error = QStringLiteral("cannot write %1: %2").arg(m_path, QString::fromLocal8Bit(m_errors.message));
        return false;
    }

    // Its `err` points into m_errors below, so the object must stay where it was constructed.
    jpeg_compress_struct m_info{};
    JpegErrors m_errors{};
    std::FILE *m_file = nullptr;
    QString m_path;
};

} // namespace

bool fillSphere(const QString &tiff, const QString &jpeg, const SphereFillRequest &request,
                FilledShare *share, QString *error) {
    const auto stop = [&] {
        *error = QStringLiteral("cancelled");
        return false;
    };
    TiffRows first;
    if (!first.open(tiff, error))
        return false;
    // Checked before the buffers are sized and any row is read.
    if (first.width() != request.width || first.height() != request.height) {
        *error = QStringLiteral("the blended sphere is %1 x %2 pixels, not %3 x %4")
                     .arg(first.width())
                     .arg(first.height())
                     .arg(request.width)
                     .arg(request.height);
        return false;
    }
    const int width = first.width(), height = first.height();
    std::vector<SkyFill::Pixel> pixels(static_cast<size_t>(width));
    SkyFill fill(width, height, request.what);
    for (int row = 0; row < height; ++row) {
        // The flag is looked at on rows 0, 64, 128 and so on, in both passes.
        if (row % 64 == 0 && cancelled(request))
            return stop();
        if (!first.next(pixels.data(), error))
            return false;
        fill.gather(pixels.data());
    }
    fill.finish();

    // The first reader stands at its last row, so a fresh one starts again from the top.
    TiffRows second;
    if (!second.open(tiff, error))
        return false;
    // Opening empties an existing file of that name, so a sphere that fails or is cancelled in the
    // first pass leaves it untouched.
    JpegRows out;
    if (!out.open(jpeg, width, height, request.quality, error))
        return false;
    std::vector<quint8> rgb(size_t(width) * 3);
    for (int row = 0; row < height; ++row) {
        if (row % 64 == 0 && cancelled(request))
            return stop();
        if (!second.next(pixels.data(), error))
            return false;
        fill.fill(row, pixels.data(), rgb.data());
        if (!out.write(rgb.data(), error))
            return false;
    }
    // The share is handed out only after the file is closed without error, so on failure the
    // caller's value stays as it was.
    if (!out.close(error))
        return false;
    *share = fill.share();
    return true;
}
