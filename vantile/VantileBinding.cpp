/*
 * Free functions that forward to the one shared VantileLibrary, so callers need neither the class
 * nor an instance. They hold no state themselves; loading, failure handling and the notice all
 * live in that instance.
 */
#include "VantileBinding.h"

#include "VantileLibrary.h"

bool LoadVantileLibrary()
{
    return VantileLibrary::Default().Load();
}

// The shared instance survives this: a later call loads the library again, while the missing flag
// and the notice already taken stay as they were.
void FreeVantileLibrary()
{
    VantileLibrary::Default().Free();
}

int GetVantileCount(int kind)
{
    return VantileLibrary::Default().Count(kind);
}

int GetVantileWidth(int kind, int index)
{
    return VantileLibrary::Default().Width(kind, index);
}

int GetVantileLength(int kind, int index)
{
    return VantileLibrary::Default().Length(kind, index);
}

QImage GetMagicBitmap(int kind, int index)
{
    return VantileLibrary::Default().Bitmap(kind, index);
}

QByteArray GetMagicData(int kind, int index)
{
    return VantileLibrary::Default().Data(kind, index);
}

QByteArray GetMagicDataFromBmp(const QByteArray& picture)
{
    return VantileLibrary::Default().DataFromBmp(picture);
}

int GetVantileWidthFromBmp(const QByteArray& picture)
{
    return VantileLibrary::Default().WidthFromBmp(picture);
}

int GetVantileLengthFromBmp(const QByteArray& picture)
{
    return VantileLibrary::Default().LengthFromBmp(picture);
}

bool IsVantileLibraryMissing()
{
    return VantileLibrary::Default().IsMissing();
}

QString TakeVantileAbsenceNotice()
{
    return VantileLibrary::Default().TakeAbsenceNotice();
}
