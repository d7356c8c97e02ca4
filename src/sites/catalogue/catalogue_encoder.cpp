// Builds art.txt from the plain list of catalogue addresses: every line is
// stored with CatalogueDepth, the depth the program decodes it with, and
// ended by CR LF.
//
//     scrivolt_catalogue_encoder <plain list> <art.txt>

#include "sites/catalogue/site_catalogue.h"
#include "platform/text_file.h"
#include "sites/catalogue/catalogue_decoder.h"

#include <QString>

#include <cstdio>

using namespace Scrivolt;

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "scrivolt_catalogue_encoder: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3)
        return fail(QStringLiteral("usage: scrivolt_catalogue_encoder <plain list> <art.txt>"));
    const QString inputPath = QString::fromLocal8Bit(argv[1]);
    const QString outputPath = QString::fromLocal8Bit(argv[2]);

    QByteArray plain;
    QString error;
    if (!TextFile::readFile(inputPath, &plain, &error))
        return fail(QStringLiteral("%1: %2").arg(inputPath, error));

    // The plain list is kept in the repository with either line end.
    QList<QByteArray> lines = plain.split('\n');
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();

    QByteArray stored;
    int lineNumber = 0;
    for (QByteArray line : lines) {
        ++lineNumber;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.contains('\xff'))
            return fail(QStringLiteral("%1:%2: the byte 255 has no stored form")
                            .arg(inputPath)
                            .arg(lineNumber));
        const QByteArray encoded = encodeCatalogueLine(line, CatalogueDepth);
        // The program splits art.txt at CR; a stored CR or LF would break
        // the line in two.
        if (encoded.contains('\r') || encoded.contains('\n'))
            return fail(QStringLiteral("%1:%2: the line's stored form would hold a line end")
                            .arg(inputPath)
                            .arg(lineNumber));
        stored += encoded;
        stored += TextFile::LineEnd.toByteArray();
    }

    if (!TextFile::replaceFile(outputPath, stored, &error))
        return fail(QStringLiteral("%1: %2").arg(outputPath, error));
    return 0;
}
