import HazardPerception

// The guide's section on how to practise with the videos.
TextSectionPage {
    objectName: "page_LZGettingStartedHowToUseView"
    heading: qsTr("Watching the videos")
    body: view ? view.paragraphBody : ""
    bodyName: "lblPara1Body"
}
