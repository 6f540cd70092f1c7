import QtQuick

// Stands in for the meetings interface's participant picker where the group form loads it.
FocusScope {
	property var selectedParticipants: []
	property int selectedParticipantsCount: selectedParticipants.length
}
