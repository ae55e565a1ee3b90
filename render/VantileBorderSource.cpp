/*
 * Forwards each query unchanged to the matching function of the binding and hands back its result,
 * so code written against BorderPatternSource reaches the library without knowing it; the class
 * keeps no state.
 */
#include "VantileBorderSource.h"

#include "VantileBinding.h"

int VantileBorderSource::Width(int kind, int index) { return GetVantileWidth(kind, index); }
int VantileBorderSource::Length(int kind, int index) { return GetVantileLength(kind, index); }
QByteArray VantileBorderSource::Data(int kind, int index) { return GetMagicData(kind, index); }
QByteArray VantileBorderSource::DataFromBmp(const QByteArray& picture) { return GetMagicDataFromBmp(picture); }
int VantileBorderSource::WidthFromBmp(const QByteArray& picture) { return GetVantileWidthFromBmp(picture); }
int VantileBorderSource::LengthFromBmp(const QByteArray& picture) { return GetVantileLengthFromBmp(picture); }
