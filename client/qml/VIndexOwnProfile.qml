import QtQuick 2.12
import QtQuick.Dialogs 1.3
import "translator"
import "VDialogTable.js" as DialogTable

// What opens from the own avatar of the main window: its panel (the settings
// popup), the profile editor and the editor's picture chooser.
Item {
    id: part

    // The main window, which makes and keeps the dialogs of the table
    // (dialog(file), showDialog(file)).
    property var host: null
    // The panel opened last (made anew on each click), and the picture chooser shown
    // last (made anew each time).
    readonly property var popup: _popup
    readonly property var logoChooser: _logoChooser
    property var _popup: null
    property var _logoChooser: null
    // The profile editor whose "Local upload" opens the chooser: the host makes it once.
    property var _connectedEditor: null

    // The user closed the panel with Escape: the keyboard goes back to the window.
    signal panelDismissed()

    function closePopup() {
        if (_popup !== null)
            _popup.close()
    }

    function openSettingsPopup(globalPos) {
        var component = Qt.createComponent(DialogTable.url("VSettingsPopupWindow.qml"))
        if (component.status !== Component.Ready) {
            console.error("cannot load VSettingsPopupWindow.qml:", component.errorString().trim())
            return
        }
        if (_popup !== null)
            _popup.destroy()
        _popup = component.createObject(part)
        if (_popup === null)
            return
        _popup.x = globalPos.x
        _popup.y = globalPos.y
        _popup.editUserInfoClicked.connect(openUserInfoEditor)
        _popup.systemSettingsClicked.connect(function() {
            part.host.showDialog("VSystemSettingsPopupWindow.qml")
        })
        _popup.checkUpdateClicked.connect(function() {
            part.host.showDialog("VCheckUpdatePopupWindow.qml")
        })
        _popup.dismissed.connect(part.panelDismissed)
        _popup.show()
    }

    // The profile editor; from the panel it starts afresh from the stored profile,
    // without a newly chosen picture.
    function openUserInfoEditor() {
        var editor = host.dialog("VUserInfoEditPopupWindow.qml")
        if (editor === null)
            return null
        if (editor !== _connectedEditor) {
            _connectedEditor = editor
            editor.openUploadDialog.connect(function() { part.openLogoChooser(editor) })
        }
        editor.begin()
        editor.show()
        return editor
    }

    // The picture chooser of the editor's "Local upload". Meanwhile the editor is a
    // plain frameless window, so that the chooser can stand over it.
    function openLogoChooser(editor) {
        closePopup()
        // A new chooser window each time: without a window manager a window shown
        // again keeps its old place in the stack, under the editor raised since.
        if (_logoChooser !== null)
            _logoChooser.destroy()
        _logoChooser = logoChooserComponent.createObject(part)
        if (_logoChooser === null)
            return
        _logoChooser.editor = editor
        _logoChooser.editorFlags = editor.flags
        // A pictures folder that is not there would leave the chooser in the working folder.
        var pictures = _logoChooser.shortcuts.pictures
        var folder = vGlobal.isDir(pictures) ? pictures : _logoChooser.shortcuts.home
        editor.flags = Qt.FramelessWindowHint | Qt.Window
        // Qt's own chooser takes a folder only while it shows, and only one that
        // differs from the last: otherwise it starts in the working folder, or
        // where the user last went.
        _logoChooser.folder = ""
        _logoChooser.open()
        _logoChooser.folder = folder
    }

    function _logoChooserDone(fileUrl) {
        var editor = _logoChooser.editor
        _logoChooser.editor = null
        if (editor === null)
            return
        editor.flags = _logoChooser.editorFlags
        if (fileUrl !== "")
            editor.logoPath = fileUrl
        editor.show()
        editor.raise()
        editor.requestActivate()
    }

    Component {
        id: logoChooserComponent

        FileDialog {
            property var editor: null
            property int editorFlags: 0

            title: VTr.chooseAImage
            nameFilters: [VTr.imageFiles + " (" + vGlobal.supportImageFormat + ")"]
            // Modal for the whole program: the editor it opens over has the keyboard, and
            // when it loses it to a window-modal chooser Qt hands the keyboard on to the
            // main window, not to the chooser.
            modality: Qt.ApplicationModal
            onAccepted: part._logoChooserDone(String(fileUrl))
            onRejected: part._logoChooserDone("")
        }
    }
}
