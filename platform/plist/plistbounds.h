#pragma once

#include <QByteArray>

// What a property list must keep to before libplist sees it. libplist walks
// nested arrays and dictionaries by recursion when it parses and frees them,
// so a small file nested deep enough overflows the stack; a binary list
// builds one node for every reference, so objects shared many times over
// multiply. Checked without recursion, in time linear in the data.
class PlistBounds
{
public:
    static constexpr int kMaxDepth = 64;
    static constexpr qint64 kMaxNodes = 1000000;

    // False when data nests deeper than maxDepth, would give more than
    // maxNodes nodes, or is not well-formed enough to tell.
    static bool withinBounds(const QByteArray &data, int maxDepth = kMaxDepth, qint64 maxNodes = kMaxNodes);

private:
    static bool xmlWithinBounds(const QByteArray &data, int maxDepth, qint64 maxNodes);
    static bool binaryWithinBounds(const QByteArray &data, int maxDepth, qint64 maxNodes);
};
