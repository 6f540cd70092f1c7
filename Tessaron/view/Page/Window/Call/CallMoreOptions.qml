import QtQuick
import QtQuick.Layouts
import Tessaron
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The control bar's further options: the meeting's layout, full screen, the dialer, recording, the speaker and
// the settings.
ColumnLayout {
	id: optionsList
	objectName: "optionsList"
	spacing: Utils.getSizeWithScreenRatio(5)
	property var callCore: null
	property var conference: null
	property bool fullScreen: false
	// The button whose popup shows the list: it moves between the entries and closes.
	property PopupButton menuButton: null

	signal panelRequested(string name)
	signal fullScreenRequested(bool on)

	component MenuEntry: IconLabelButton {
		id: entry
		Layout.fillWidth: true
		icon.width: Utils.getSizeWithScreenRatio(32)
		icon.height: Utils.getSizeWithScreenRatio(32)
		style: ButtonStyle.noBackground()
		KeyNavigation.up: optionsList.menuButton
			? optionsList.menuButton.getPreviousItem(optionsList.positionOf(entry)) : null
		KeyNavigation.down: optionsList.menuButton
			? optionsList.menuButton.getNextItem(optionsList.positionOf(entry)) : null
	}
	function positionOf(item) {
		for (var i = 0; i < children.length; ++i) {
			if (children[i] === item)
				return i
		}
		return -1
	}

	MenuEntry {
		objectName: "changeLayoutEntry"
		visible: !!optionsList.conference
		icon.source: AppIcons.layout
		text: qsTr("call_action_change_conference_layout")
		onClicked: {
			optionsList.panelRequested("changeLayoutPanel")
			optionsList.menuButton.close()
		}
	}
	MenuEntry {
		id: fullScreenEntry
		objectName: "fullScreenEntry"
		checkable: true
		checked: optionsList.fullScreen
		icon.source: AppIcons.fullscreen
		text: qsTr("call_action_full_screen")
		onClicked: {
			optionsList.fullScreenRequested(!optionsList.fullScreen)
			checked = Qt.binding(() => optionsList.fullScreen)
			optionsList.menuButton.close()
		}
	}
	MenuEntry {
		objectName: "dialerEntry"
		icon.source: AppIcons.dialer
		text: qsTr("call_action_show_dialer")
		onClicked: {
			optionsList.panelRequested("dialerPanel")
			optionsList.menuButton.close()
		}
	}
	MenuEntry {
		id: recordingEntry
		objectName: "recordingEntry"
		readonly property bool recording: !!optionsList.callCore && optionsList.callCore.recording
		visible: !!optionsList.callCore && !optionsList.conference && !SettingsCpp.disableCallRecordings
		enabled: !!optionsList.callCore && optionsList.callCore.recordable
		checkable: true
		checked: recording
		icon.source: AppIcons.recordFill
		text: recording ? qsTr("call_action_stop_recording") : qsTr("call_action_record")
		contentImageColor: recording ? DefaultStyle.danger_500_main : DefaultStyle.main2_500_main
		textColor: contentImageColor
		hoveredImageColor: contentImageColor
		hoveredTextColor: contentImageColor
		onClicked: {
			if (optionsList.callCore) {
				if (optionsList.callCore.recording)
					optionsList.callCore.lStopRecording()
				else
					optionsList.callCore.lStartRecording()
			}
			checked = Qt.binding(() => recording)
		}
	}
	// Shows the call's speaker state; only the user's click asks for the opposite.
	MenuEntry {
		id: speakerEntry
		objectName: "speakerEntry"
		readonly property bool speakerMuted: !!optionsList.callCore && optionsList.callCore.speakerMuted
		checkable: true
		checked: speakerMuted
		icon.source: !optionsList.callCore || speakerMuted ? AppIcons.speakerSlash : AppIcons.speaker
		text: speakerMuted ? qsTr("call_activate_speaker_hint") : qsTr("call_deactivate_speaker_hint")
		contentImageColor: speakerMuted ? DefaultStyle.danger_500_main : DefaultStyle.main2_500_main
		textColor: contentImageColor
		hoveredImageColor: contentImageColor
		hoveredTextColor: contentImageColor
		onClicked: {
			if (optionsList.callCore)
				optionsList.callCore.lSetSpeakerMuted(!optionsList.callCore.speakerMuted)
			checked = Qt.binding(() => speakerMuted)
		}
	}
	MenuEntry {
		objectName: "settingsEntry"
		icon.source: AppIcons.settings
		text: qsTr("call_action_go_to_settings")
		onClicked: {
			optionsList.panelRequested("settingsPanel")
			optionsList.menuButton.close()
		}
	}
}
