/*
 * Encodes finished plan texts as bytes and saves them through temporary files. xmlFileBytes() and
 * plainFileBytes() set the line ends first and then encode, as Latin-1 with character references
 * or as UTF-8. writeFiles() takes pairs of path and bytes, and writeFile() is its one-file case.
 */
#include "plans/textfile.h"

#include <QDir>
#include <QSaveFile>

#include <memory>
#include <vector>

namespace textfile {

LineEnds platformLineEnds() {
#if defined(Q_OS_WIN)
    return LineEnds::CRLF;
#else
    return LineEnds::LF;
#endif
}

QString withLineEnds(const QString &text, LineEnds ends) {
    if (ends == LineEnds::LF)
        return text;
    QString out = text;
    // Expects bare line feeds: a CR LF already in the text would become CR CR LF.
    out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return out;
}

QByteArray latin1WithReferences(const QString &text) {
    QByteArray out;
    out.reserve(text.size());
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        uint code = c.unicode();
        // An ampersand passes through unchanged, so markup characters must be escaped before this
        // point.
        if (code < 0x100) {
            out.append(char(code));
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text.at(i + 1));
            // Skips the low half, which is already used: the pair D83D DE00 gives one reference
            // with the number 128512.
            ++i;
        } else if (c.isSurrogate()) {
            code = 0xFFFD; // half a pair names no character
        }
        out.append("&#");
        out.append(QByteArray::number(code));
        out.append(';');
    }
    return out;
}

QByteArray xmlFileBytes(const QString &text, LineEnds ends) {
    return latin1WithReferences(withLineEnds(text, ends));
}

QByteArray plainFileBytes(const QString &text, LineEnds ends) {
    return withLineEnds(text, ends).toUtf8();
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *error) {
    return writeFiles({{path, bytes}}, error);
}

bool writeFiles(const QVector<FileContent> &files, QString *error) {
    // Holds each file open until all are written; a QSaveFile destroyed before commit() leaves its
    // target untouched.
    std::vector<std::unique_ptr<QSaveFile>> open;
    for (const FileContent &f : files) {
        auto file = std::make_unique<QSaveFile>(f.path);
        if (!file->open(QIODevice::WriteOnly) || file->write(f.bytes) != f.bytes.size()) {
            if (error)
                *error = QStringLiteral("cannot write ") + QDir::toNativeSeparators(f.path) +
                         QStringLiteral(": ") + file->errorString();
            file->cancelWriting();
            return false; // the temporary files of all of them go away with their QSaveFile
        }
        open.push_back(std::move(file));
    }
    // The commits run one by one: if the second fails, the first target is already replaced, while
    // the later ones keep their old content.
    for (size_t i = 0; i < open.size(); ++i) {
        if (!open[i]->commit()) {
            if (error)
                *error = QStringLiteral("cannot save ") + QDir::toNativeSeparators(files[int(i)].path) +
                         QStringLiteral(": ") + open[i]->errorString();
            return false;
        }
    }
    return true;
}

} // namespace textfile
