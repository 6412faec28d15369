#pragma once

#include <QString>

// One account that the web service lists for a user name and password.
struct AccountRecord
{
    int id = 0;
    QString firstName;
    QString lastName;
    QString testGroupDescription;
};
