#pragma once

#include <QDataStream>
#include <QMetaType>
#include <QString>

// The one record the app keeps in the platform's store of small settings.
struct ApplicationDataContainer
{
    // The user name to offer on the login screen; empty when none is remembered.
    QString username;

    // Makes stored records of this type readable; before the first read of the store.
    static void registerTypeTag();
};

QDataStream &operator<<(QDataStream &out, const ApplicationDataContainer &record);
QDataStream &operator>>(QDataStream &in, ApplicationDataContainer &record);

Q_DECLARE_METATYPE(ApplicationDataContainer)
