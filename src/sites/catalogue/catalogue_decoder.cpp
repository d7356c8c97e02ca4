#include "sites/catalogue/catalogue_decoder.h"

namespace Scrivolt {

QByteArray CatalogueLineDecoder::decode(QByteArrayView Data, int &Depth) const
{
    QByteArray result(Data.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < Data.size(); ++i) {
        // A negative depth has no meaning; it is treated like 0.
        if (Depth <= 0)
            Depth = DefaultDecoderDepth;
        if (Depth > MaxDecoderDepth)
            Depth = MaxDecoderDepth;
        int plain = static_cast<unsigned char>(Data[i]) - Depth;
        if (plain < 0)
            plain += 255;
        result[i] = static_cast<char>(plain);
    }
    return result;
}

QByteArray encodeCatalogueLine(QByteArrayView plain, int depth)
{
    QByteArray stored(plain.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < plain.size(); ++i) {
        int code = static_cast<unsigned char>(plain[i]) + depth;
        if (code > 255)
            code -= 255;
        stored[i] = static_cast<char>(code);
    }
    return stored;
}

} // namespace Scrivolt
