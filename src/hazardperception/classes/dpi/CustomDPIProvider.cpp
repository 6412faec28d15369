/*
 * Maps a device to one of five density classes, by pixel size for iPads and iPhones and by
 * reported density for the rest.
 */
#include "CustomDPIProvider.h"

#include "platform/Device.h"

int CustomDPIProvider::runtimeDPI(const Device &device)
{
    return runtimeDPI(device.os(), device.screenResolution(), device.screenDPI());
}

int CustomDPIProvider::runtimeDPI(const QString &os, QSize screenResolution, int screenDPI)
{
    // Either side can meet a bound, so rotation does not change the class.
    const int w = screenResolution.width();
    const int h = screenResolution.height();
    // The iPad test is strictly above 2000, the iPhone tests include their bounds.
    if (os.contains(u"iPad"))
        return w > 2000 || h > 2000 ? DPI_480 : DPI_240;
    if (os.contains(u"iPhone")) {
        if (w >= 1920 || h >= 1920)
            return DPI_480;
        return w >= 960 || h >= 960 ? DPI_320 : DPI_160;
    }
    // The highest bound comes first: 500 misses 530 and takes 480. Zero falls through to 160.
    if (screenDPI >= 530)
        return DPI_640;
    if (screenDPI >= 480)
        return DPI_480;
    if (screenDPI >= 320)
        return DPI_320;
    if (screenDPI >= 240)
        return DPI_240;
    return DPI_160;
}
