import QtQuick
import QtQuick.Dialogs
import QtCore
import UtilsCpp

// The picker of a contact's or an account's picture: it starts in the user's pictures (their home without such a
// folder), not in the folder the program was started from, and shows the pictures the program reads first, every
// file a filter away.
FileDialog {
	fileMode: FileDialog.OpenFile
	currentFolder: UtilsCpp.userFolder(StandardPaths.PicturesLocation)
	nameFilters: [qsTr("picture_dialog_pictures_filter").arg(UtilsCpp.pictureGlobs().join(" ")),
		qsTr("picture_dialog_all_files_filter")]
}
