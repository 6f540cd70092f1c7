import QtQuick

// Stands in for the contacts interface's avatar where the windows load it: a disc with the initials.
Rectangle {
	property var call
	property var contact
	property string displayNameVal: ""
	property bool isConference: false
	property bool secured: false
	property int securityLevel: 0

	radius: width / 2
	color: "#FE5E00"
	Text {
		anchors.centerIn: parent
		color: "white"
		font.pixelSize: parent.height / 3
		text: parent.displayNameVal.split(" ").map(word => word.charAt(0)).join("").slice(0, 2).toUpperCase()
	}
}
