#pragma once

#include <QObject>

// Keeps the desktop's screen from blanking while on, through the session's freedesktop screen
// saver service where the desktop offers one; where none answers it does nothing.
class KeepAwake : public QObject
{
    Q_OBJECT

public:
    explicit KeepAwake(QObject *parent = nullptr);
    ~KeepAwake() override;

    void setActive(bool on);

private:
    void release();
    static void uninhibit(uint cookie);

    bool m_active = false;
    // The service's token for the inhibition in force; 0 while none is.
    uint m_cookie = 0;
};
