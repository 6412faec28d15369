#pragma once

class ViewRegistry;

// Every screen of the app, registered with the QML file that lays it out.
class ViewCatalogue
{
public:
    static void registerAll(ViewRegistry &registry);
};
