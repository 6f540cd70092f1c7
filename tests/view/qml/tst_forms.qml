import QtQuick
import QtQuick.Controls.Basic as Controls
import QtTest
import Tessaron

// The form item layout, the creation and group-creation forms, the numeric pad popup, the carousel and the movable
// mouse area.
TestCase {
	id: testCase
	name: "Forms"
	when: windowShown
	visible: true
	width: 800
	height: 800

	Component { id: padComponent; NumericPadPopup { parent: testCase; width: 300 } }
	Component { id: creationComponent; CreationFormLayout { width: 500; height: 600; startGroupButtonText: "Group call" } }
	Component { id: groupComponent; GroupCreationFormLayout { width: 500; height: 600; formTitle: "Group call"; createGroupButtonText: "Start" } }
	Component { id: spyComponent; SignalSpy {} }
	Component {
		id: carouselComponent
		Carousel {
			itemsCount: 3
			itemsList: Repeater {
				model: 3
				Rectangle { objectName: "slide"; width: 300; height: 100; color: "#DFECF2" }
			}
		}
	}
	Component {
		id: previewComponent
		Item {
			property alias preview: preview
			property alias mover: mover
			width: 400
			height: 300
			Rectangle {
				id: preview
				x: 50
				y: 50
				width: 100
				height: 60
				MovableMouseArea {
					id: mover
					anchors.fill: parent
					drag.target: preview
					movableArea: preview.parent
					margin: 10
				}
			}
		}
	}

	Component {
		id: formItemComponent
		FormItemLayout {
			width: 300
			label: "Name"
			contentItem: TextField { objectName: "input"; width: parent.width }
		}
	}
	// A form item in a scrolled view, with room above and below it; or inside a padded control in that view.
	Component {
		id: scrolledFormComponent
		Flickable {
			property alias form: form
			width: 300
			height: 200
			contentHeight: 1000
			Controls.Control {
				y: 400
				width: 300
				padding: 10
				contentItem: Item {
					implicitHeight: form.implicitHeight
					FormItemLayout {
						id: form
						width: 280
						label: "Name"
						contentItem: TextField { width: parent.width }
					}
				}
			}
		}
	}

	function spy(target, signalName) {
		return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
	}

	// The label row: the mandatory mark, no lone mark without a label, the information button only with a tooltip,
	// the label's colour while the input is edited; the error line keeps the height and clears at once on demand.
	function test_formItemLabelAndError() {
		var item = createTemporaryObject(formItemComponent, testCase, { mandatory: true })
		var label = findChild(item, "label")
		compare(label.text, "Name*")
		compare(label.textFormat, Text.PlainText)
		verify(!findChild(item, "tooltipButton").visible)
		item.tooltip = "Your name as your contacts see it"
		verify(findChild(item, "tooltipButton").visible)
		compare(label.color, Qt.color(DefaultStyle.main2_600))
		findChild(item, "input").forceActiveFocus()
		compare(label.color, Qt.color(DefaultStyle.main1_500_main))

		var height = item.height
		item.errorMessage = "can not be empty"
		verify(item.errorTextVisible)
		compare(item.height, height)
		item.clearErrorText()
		verify(!item.errorTextVisible)
		compare(item.errorMessage, "")
		compare(item.height, height)

		item.label = ""
		verify(!label.visible)
	}

	// An error scrolls the nearest scrollable ancestor so that the whole item shows, and only that ancestor.
	function test_formItemBringIntoView_data() {
		return [
			{ tag: "above the view", contentY: 600, expected: 400 },
			{ tag: "below the view", contentY: 0, expected: "bottom" },
			{ tag: "in the view", contentY: 350, expected: 350 },
			{ tag: "empty text", contentY: 600, expected: 600, text: "" }
		]
	}
	function test_formItemBringIntoView(data) {
		var view = createTemporaryObject(scrolledFormComponent, testCase)
		view.contentY = data.contentY
		var form = view.form
		form.errorMessage = data.text === undefined ? "can not be empty" : data.text
		// The form item is inside a padded control: the control is the nearest ancestor with a content item.
		compare(view.contentY, data.contentY)

		// The same form item placed straight in the view's content.
		form.parent = view.contentItem
		form.y = 400
		form.clearErrorText()
		view.contentY = data.contentY
		form.errorMessage = data.text === undefined ? "can not be empty" : data.text
		compare(view.contentY, data.expected === "bottom" ? 400 + form.height - view.height : data.expected)
	}

	function test_numericPadPopup() {
		var pad = createTemporaryObject(padComponent, testCase)
		var pressed = spy(pad, "buttonPressed")
		var launched = spy(pad, "launchCall")
		var wiped = spy(pad, "wipe")
		pad.open()
		tryCompare(pad, "opened", true)
		keyClick(Qt.Key_5, Qt.KeypadModifier)
		keyClick(Qt.Key_Plus, Qt.KeypadModifier)
		keyClick(Qt.Key_Backspace)
		keyClick(Qt.Key_Return)
		compare(pressed.signalArguments.map(args => args[0]), ["5", "+"])
		compare(wiped.count, 1)
		compare(launched.count, 1)
		// A press outside leaves it open; Escape closes it.
		mouseClick(testCase, testCase.width - 5, testCase.height - 5)
		verify(pad.visible)
		keyClick(Qt.Key_Escape)
		tryCompare(pad, "visible", false)
	}

	function test_creationForm() {
		var pad = createTemporaryObject(padComponent, testCase)
		var form = createTemporaryObject(creationComponent, testCase, { numPadPopup: pad })
		var list = findChild(form, "contactList")
		list.source = Qt.resolvedUrl("FakeContactList.qml")
		verify(!list.item.showContactMenu)
		var clicked = spy(form, "contactClicked")
		var groups = spy(form, "groupCreationRequested")
		var contact = { name: "Alice" }
		list.item.contactSelected(contact)
		compare(clicked.count, 1)
		verify(clicked.signalArguments[0][0] === contact)
		mouseClick(findChild(form, "groupButton"))
		compare(groups.count, 1)

		// The search text reaches the list once the typing pauses.
		form.searchBar.forceActiveFocus()
		keyClick(Qt.Key_B)
		keyClick(Qt.Key_O)
		compare(list.item.searchBarText, "")
		tryCompare(list.item, "searchBarText", "bo")

		// Down from the search bar lands on the group button, or in the list when the button is hidden.
		keyClick(Qt.Key_Down)
		verify(findChild(form, "groupButton").activeFocus)
		form.startGroupButtonVisible = false
		form.searchBar.forceActiveFocus()
		keyClick(Qt.Key_Down)
		verify(list.item.activeFocus)

		// Hiding the form closes its pad.
		pad.open()
		tryCompare(pad, "opened", true)
		form.visible = false
		tryCompare(pad, "visible", false)
	}

	function test_groupCreationForm() {
		var form = createTemporaryObject(groupComponent, testCase)
		var picker = findChild(form, "participantsPicker")
		picker.source = Qt.resolvedUrl("FakeParticipantsPicker.qml")
		verify(form.addParticipantsLayout === picker.item)
		var created = spy(form, "groupCreationRequested")
		var returned = spy(form, "returnRequested")
		mouseClick(findChild(form, "createButton"))
		compare(created.count, 1)
		mouseClick(findChild(form, "returnButton"))
		compare(returned.count, 1)
		picker.item.selectedParticipants = ["sip:alice@orvane.org", "sip:bob@orvane.org"]
		compare(form.selectedParticipantsCount, 2)
		form.groupNameItem.errorMessage = "A name must be set for the group"
		verify(form.groupName.isError)
		form.groupNameItem.errorMessage = ""
		verify(!form.groupName.isError)
		// Left and Right swap the focus between the two header buttons.
		findChild(form, "returnButton").forceActiveFocus(Qt.TabFocusReason)
		keyClick(Qt.Key_Right)
		verify(findChild(form, "createButton").activeFocus)
		keyClick(Qt.Key_Left)
		verify(findChild(form, "returnButton").activeFocus)
	}

	// A change fades the new slide in; the slide shown again changes nothing; the marker follows the dot.
	function test_carousel() {
		var carousel = createTemporaryObject(carouselComponent, testCase)
		var marker = findChild(carousel, "currentIndicator")
		var slides = []
		var stacked = carousel.children[0].children
		for (var i = 0; i < stacked.length; ++i) {
			if (stacked[i].objectName === "slide")
				slides.push(stacked[i])
		}
		compare(slides.length, 3)
		compare(carousel.currentIndex, 0)
		carousel.goToSlide(2)
		compare(carousel.currentIndex, 2)
		verify(slides[2].opacity < 1)
		tryCompare(slides[2], "opacity", 1)
		carousel.goToSlide(2)
		compare(slides[2].opacity, 1)
		verify(carousel.currentItem !== null)
		tryCompare(marker, "x", carousel.currentItem.x - marker.width / 2 + carousel.currentItem.width / 2)
		carousel.goToSlide(1)
		compare(carousel.currentIndex, 1)
		tryCompare(slides[1], "opacity", 1)
	}

	// Wheel steps resize the target by at least 1 %; a right click undoes them, a second one asks for the reset.
	function test_movableMouseArea() {
		var holder = createTemporaryObject(previewComponent, testCase)
		var resets = spy(holder.mover, "requestResetPosition")
		mouseWheel(holder.mover, 50, 30, 0, 120)
		compare(holder.preview.width, 101)
		holder.mover.startTime = Date.now() - 400
		mouseWheel(holder.mover, 50, 30, 0, -120)
		verify(Math.abs(holder.preview.width - 100) < 1)
		// Fast steps up are capped by the area, less nothing: each side stops at the area's size.
		for (var i = 0; i < 6; ++i) {
			holder.mover.startTime = Date.now()
			mouseWheel(holder.mover, 10, 10, 0, 120)
		}
		compare(holder.preview.width, 400)
		compare(holder.preview.height, 300)
		compare(holder.preview.x, 10)
		mouseClick(holder.mover, 10, 10, Qt.RightButton)
		compare(holder.preview.width, 100)
		compare(resets.count, 0)
		mouseClick(holder.mover, 10, 10, Qt.RightButton)
		compare(resets.count, 1)
		// Moves stop the margin away from the edges.
		holder.mover.updatePosition(1000, -1000)
		compare(holder.preview.x, 400 - 100 - 10)
		compare(holder.preview.y, 10)
	}
}
