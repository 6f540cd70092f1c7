import QtQuick
import QtTest
import Tessaron
import LoginPageCpp

// The login form: its missing-field checks, its busy button and the controller's answers.
TestCase {
	id: testCase
	name: "LoginForm"
	when: windowShown
	visible: true
	width: 600
	height: 400

	Component { id: formComponent; LoginForm {} }

	property var form
	property var usernameItem
	property var passwordItem
	property var usernameEdit
	property var passwordEdit
	property var button

	function init() {
		LoginPageCpp.reset()
		form = createTemporaryObject(formComponent, testCase)
		usernameItem = findChild(form, "username")
		passwordItem = findChild(form, "password")
		usernameEdit = findChild(form, "usernameEdit")
		passwordEdit = findChild(form, "passwordEdit")
		button = findChild(form, "connectionButton")
	}
	function busy() {
		return !button.enabled && findChild(form, "connectionButtonContent").currentIndex === 1
	}

	function test_missingFields_data() {
		return [
			{ tag: "both empty", username: "", password: "", usernameError: "Please enter a username", passwordError: "Please enter a password" },
			{ tag: "no password", username: "alice", password: "", usernameError: "", passwordError: "Please enter a password" },
			{ tag: "blank user name", username: "  ", password: "secret", usernameError: "", passwordError: "" }
		]
	}
	function test_missingFields(data) {
		usernameEdit.text = data.username
		passwordEdit.text = data.password
		mouseClick(button)
		compare(usernameItem.errorMessage, data.usernameError)
		compare(passwordItem.errorMessage, data.passwordError)
		compare(usernameEdit.isError, data.usernameError.length > 0)
		compare(passwordEdit.isError, data.passwordError.length > 0)
		var sent = data.usernameError.length === 0 && data.passwordError.length === 0
		compare(LoginPageCpp.logins, sent ? [data.username + "|" + data.password] : [])
		compare(busy(), sent)
	}

	function test_busyState() {
		usernameEdit.text = "alice"
		passwordEdit.text = "secret"
		// Enter in the user name only moves on to the password.
		usernameEdit.forceActiveFocus()
		keyClick(Qt.Key_Return)
		verify(passwordEdit.activeFocus)
		compare(LoginPageCpp.logins.length, 0)

		keyClick(Qt.Key_Return)
		compare(LoginPageCpp.logins, ["alice|secret"])
		verify(busy())
		// A second Enter while the attempt runs starts nothing.
		keyClick(Qt.Key_Return)
		compare(LoginPageCpp.logins.length, 1)

		LoginPageCpp.registrationState = TessaronEnums.RegistrationState.Progress
		verify(busy())
		LoginPageCpp.registrationState = TessaronEnums.RegistrationState.Failed
		verify(!busy())
		compare(findChild(form, "connectionButtonContent").currentIndex, 0)
	}

	function test_controllerError() {
		usernameEdit.text = "alice"
		passwordEdit.text = "secret"
		mouseClick(button)
		verify(busy())
		LoginPageCpp.errorMessage = "Username and password do not match"
		verify(!busy())
		var errorText = findChild(form, "loginErrorText")
		compare(errorText.text, "Username and password do not match")
		verify(usernameEdit.isError)
		verify(passwordEdit.isError)
		// Emptying a field takes its error look away; the message stays.
		usernameEdit.text = ""
		verify(!usernameEdit.isError)
		verify(passwordEdit.isError)

		// A new request clears the message before it checks the fields.
		mouseClick(button)
		compare(errorText.text, "")
		compare(usernameItem.errorMessage, "Please enter a username")

		// With both fields empty a reported error leaves the line empty.
		passwordEdit.text = ""
		LoginPageCpp.errorMessage = "The account is already connected"
		compare(errorText.text, "")
	}
}
