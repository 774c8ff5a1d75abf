import QtQuick 2.12
import QtQuick.Window 2.12

// The shell of the chat's settings drawers (a group's, a friend's): it slides in from
// the right edge of the chat area under the title, closes when the keyboard leaves it
// for something else in the window (a click elsewhere in the chat area), and hands the
// keyboard back to the page once it is out. What closes nothing: a window of its own
// in front (a picker, a chooser), which leaves the window without a focused item; an
// alert over it, after which the drawer takes the keyboard back; a popup of its own
// (an input's menu), which the drawer's content names through holdsKeyboard.
FocusScope {
    id: drawer

    // 0 out, 1 fully in.
    property real _shown: 0
    property bool _opening: false
    // Given by the page that shows the drawer: gives the keyboard to what is shown once
    // the drawer has slid out.
    property var keyboardBack: null
    // Given by the drawer's content: whether this focused item is one of its own
    // popups, and the item that takes the keyboard when the drawer takes it back.
    property var holdsKeyboard: null
    property var keyboardHome: null

    // The keyboard left the drawer for something else in the window.
    signal focusLeft()

    function slideIn() {
        _opening = true
        _shown = 1
        takeKeyboard()
    }

    function slideOut() {
        _opening = false
        _shown = 0
    }

    function isShowing() {
        return _shown === 1
    }

    // In, or sliding in.
    function isOpening() {
        return _opening
    }

    function takeKeyboard() {
        var home = keyboardHome ? keyboardHome() : null
        if (home)
            home.forceActiveFocus()
        else
            forceActiveFocus()
    }

    width: 360
    height: parent ? parent.height : 0
    x: parent ? parent.width - width * _shown : 0
    visible: _shown > 0

    Behavior on _shown {
        NumberAnimation { duration: 500; easing.type: Easing.OutCubic }
    }
    on_ShownChanged: if (_shown === 0 && keyboardBack) keyboardBack("popup")

    onActiveFocusChanged: if (!activeFocus && _opening) Qt.callLater(_focusMoved)

    function _focusMoved() {
        var holder = Window.activeFocusItem
        if (activeFocus || !_opening || holder === null || vGlobal.alertMessageShowing)
            return
        if (holdsKeyboard && holdsKeyboard(holder))
            return
        focusLeft()
    }

    function _alertGone() {
        if (_opening && !activeFocus && !vGlobal.alertMessageShowing)
            takeKeyboard()
    }

    Connections {
        target: vGlobal

        function onAlertMessageShowingChanged() {
            if (!vGlobal.alertMessageShowing)
                Qt.callLater(drawer._alertGone)
        }
    }

    // Under the content: a press or a wheel turn the drawer's own controls leave
    // (a right click on a label, the introduction's editor or a blank part) ends
    // here, not at the chat hidden beneath, whose menus would take the keyboard,
    // close the drawer and end an open edit.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: wheel.accepted = true
    }
}
