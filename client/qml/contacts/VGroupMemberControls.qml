import QtQuick 2.12
import ImGroupManager 1.0
import "../commons"
import "../translator"

// What every member of the group may set in its settings: "Don't disturb" and the
// own nickname in the group. A refused change shows what the group holds again.
Column {
    id: part

    // The group shown.
    property string groupid: ""
    // What holds the nickname's edit: the keyboard going outside it cancels the edit.
    property Item panel: null
    // The own nickname as shown (the last one sent, before the server answers).
    property string shownNick: ""
    readonly property alias muteSwitch: muteSwitch

    signal waring(string waringInfo)
    // Return ended an edit: the keyboard goes back to the drawer.
    signal editReturned()

    // The nickname the group holds for the own account, else the own name.
    function heldNick() {
        return groupManager.nick !== "" ? groupManager.nick : vConfig.currentUserName
    }

    // Nothing of the group shown before stays.
    function reset() {
        shownNick = ""
        muteSwitch.checked = false
    }

    // What the group's information says, once it arrived.
    function showGroup() {
        shownNick = heldNick()
        muteSwitch.checked = groupManager.checkMute(groupid)
    }

    // A change of the shown group was refused: what the group holds shows again,
    // unless the user has changed it since.
    function showHeld(what, on) {
        if (what === VGroupChange.Mute && !muteSwitch.pending)
            muteSwitch.checked = !on
        else if (what === VGroupChange.Nick && !nickRow.editing)
            shownNick = heldNick()
    }

    // A switch flipped less than a second ago sends its change now.
    function flush() {
        muteSwitch.flush()
    }

    // An edit still open belongs to the group it was opened for: it ends with nothing
    // sent when another group shows.
    function cancelEdits() {
        nickRow.cancelEdit()
    }

    // Whether the nickname's field, or its own menu, has the keyboard.
    function holdsKeyboard(item) {
        return nickRow.holdsKeyboard(item)
    }

    // The field of an open edit, to take the keyboard back to; null without one.
    function editingField() {
        return nickRow.editing ? nickRow.field : null
    }

    // A nickname left as the edit was opened with is no change, whatever the drawer
    // shows meanwhile (a reload empties it until the group's information comes). An
    // empty one is not taken: the group keeps the nickname it holds, and the user is
    // told.
    function endNickEdit(typed) {
        var nick = typed.trim()
        if (nick === "") {
            waring(VTr.emptyNickNotTaken)
            return
        }
        if (nick === nickRow.openedWith.trim())
            return
        groupManager.joinGroup(groupid, nick)
        shownNick = nick
    }

    VDelayTriggeredSwitch {
        id: muteSwitch

        objectName: "muteSwitch"
        width: parent.width
        text: VTr.donotDisturb
        subject: part.groupid
        onDelayTriggered: groupManager.muteNotifications(triggeredFor, checked)
    }

    VGroupNickLine {
        id: nickRow

        width: parent.width
        shownNick: part.shownNick
        panel: part.panel
        onEditEnded: part.endNickEdit(text)
        onEditReturned: part.editReturned()
        onWaring: part.waring(waringInfo)
    }
}
