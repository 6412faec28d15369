/*
 * Streams the record as its user name alone, and registers the type under the fixed name
 * "applicationDataContainer".
 */
#include "ApplicationDataContainer.h"

void ApplicationDataContainer::registerTypeTag()
{
    qRegisterMetaType<ApplicationDataContainer>("applicationDataContainer");
}

QDataStream &operator<<(QDataStream &out, const ApplicationDataContainer &record)
{
    return out << record.username;
}

QDataStream &operator>>(QDataStream &in, ApplicationDataContainer &record)
{
    return in >> record.username;
}
