#pragma once

#include <QSize>
#include <QString>

class Device;

// The screen density class the app lays itself out by, from the device's own texts and sizes:
// iPads and iPhones by their pixel size, everything else by its reported dots per inch.
class CustomDPIProvider
{
public:
    static constexpr int DPI_160 = 160;
    static constexpr int DPI_240 = 240;
    static constexpr int DPI_320 = 320;
    static constexpr int DPI_480 = 480;
    static constexpr int DPI_640 = 640;

    CustomDPIProvider() = delete;

    static int runtimeDPI(const Device &device);
    static int runtimeDPI(const QString &os, QSize screenResolution, int screenDPI);
};
