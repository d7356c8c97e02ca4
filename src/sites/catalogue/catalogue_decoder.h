#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace Scrivolt {

// The depth used when a caller passes 0.
inline constexpr int DefaultDecoderDepth = 5;
// The largest depth; anything above it is taken as this.
inline constexpr int MaxDecoderDepth = 254;

// Turns a stored catalogue line back into its plain address by shifting
// every byte down by the depth. Codes that fall below zero wrap by 255, not
// 256, so the stored form of a plain code p is p + depth, or p + depth - 255
// when that sum passes 255. The decoder keeps no state: one object decodes
// any number of lines, in any order, with the same results.
class CatalogueLineDecoder
{
public:
    // Decodes Data, a stored line without its line end. Depth 0 becomes the
    // default depth (so does a negative one) and a depth above 254 becomes 254; the caller's
    // variable holds the depth actually used afterwards (untouched for an empty line). The result
    // has exactly as many bytes as Data.
    QByteArray decode(QByteArrayView Data, int &Depth) const;
};

// The stored form of a plain line, the inverse of decode for the plain codes
// 0 to 254. The depth must already lie between 1 and 254.
QByteArray encodeCatalogueLine(QByteArrayView plain, int depth);

} // namespace Scrivolt
