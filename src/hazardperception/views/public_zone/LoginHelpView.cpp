/*
 * Gives the login help screen its title and one constant text, with the tab bar hidden.
 */
#include "LoginHelpView.h"

LoginHelpView::LoginHelpView(QObject *parent) : View(parent)
{
    setTitle(u"Help"_qs);
    setTabBarVisible(false);
}

QString LoginHelpView::helpText() const
{
    // The text promises what LoginView does: several accounts open the chooser, the password field
    // is emptied on activation, and an unreachable service falls back on stored accounts. A change
    // there has to be matched here.
    return u"Log in with the username and password of the account you made on our web site. Your test results are then kept with your account: the tests you take on this device are sent to it, and the tests you took on other devices are brought back here, each time you synchronise.\n\n"
           "If you have more than one type of account, for example a car and a motorcycle account, you are asked which one to use.\n\n"
           "Tick \"Remember my username\" to have your username filled in next time. Your password is never remembered on the login screen.\n\n"
           "You need a network connection the first time you log in on this device. After that you can log in without one, with the same username and password, and synchronise when you are back online."_qs;
}
