pragma ComponentBehavior: Bound
import QtQuick
import HazardPerception

// Every help screen: its heading, its help text and its note, under the names it gives them.
TextSectionPage {
    id: page
    required property HelpView view

    heading: view ? view.heading : ""
    body: view ? view.helpText : ""
    bodyName: view ? view.helpName : ""
    note: view ? view.noteText : ""
    noteName: view ? view.noteName : ""
    noteVisible: view ? view.noteVisible : false
    navigationItems: BackItem { view: page.view }
}
