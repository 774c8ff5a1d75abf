import QtQuick 2.12
import QtQuick.Window 2.12

// An edit in place of the group settings (the name, the introduction, the own
// nickname) and the one rule that ends it: the user's act alone. Return ends it, a
// click elsewhere takes the keyboard from the field and ends it, Escape cancels it.
// The field's own menu taking the keyboard, the window losing it (a window of its own
// in front) or an alert over it end nothing: the edit stays open with what it holds.
// The field gives this item its Return and Escape, and offers giveText(text) (the
// text shown whole, as given) and holdsKeyboard(item) (the field or its own menu).
Item {
    id: edit

    property Item field: null
    // What the field was opened with.
    property string openedWith: ""
    readonly property bool editing: _editing
    property bool _editing: false

    // The user ended the edit; what the field holds then.
    signal finished(string text)
    // Return ended it (after finished), or Escape cancelled it: the keyboard goes
    // back to what holds the edit.
    signal endedByKey()

    function begin(text) {
        openedWith = text
        field.giveText(text)
        _editing = true
        field.forceActiveFocus()
        field.selectAll()
    }

    function finish() {
        if (!_editing)
            return
        _editing = false
        finished(field.text)
    }

    // Ends the edit with nothing taken from it.
    function cancel() {
        _editing = false
    }

    function returnPressed() {
        if (!_editing)
            return
        finish()
        endedByKey()
    }

    function escapePressed() {
        if (!_editing)
            return
        cancel()
        endedByKey()
    }

    // Whether the field, or its own menu, has the keyboard of the window.
    function holdsKeyboard(item) {
        return _editing && item !== null && field.holdsKeyboard(item)
    }

    Connections {
        target: edit.field

        // The keyboard went to something else in this window: a click elsewhere. A
        // window without a focused item lost the keyboard to another window.
        function onActiveFocusChanged() {
            if (!edit._editing || edit.field.activeFocus)
                return
            var holder = edit.Window.activeFocusItem
            if (holder === null || edit.field.holdsKeyboard(holder) || vGlobal.alertMessageShowing)
                return
            edit.finish()
        }
    }
}
