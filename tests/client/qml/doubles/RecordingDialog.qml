import QtQuick 2.12
import QtQuick.Window 2.12

// Stands in for a dialog of the main window's table: records each call it gets,
// and each time it is shown.
Window {
    property var calls: []
    // Set by the main window for the quote window.
    property url webViewUrl
    property int containerWidth: 400
    property int containerHeight: 650
    property bool _openingFor: false

    function record(name, args) {
        calls = calls.concat([[name].concat(args)])
    }

    function createGroup(account) { record("createGroup", [account]) }
    function addMembers(group) { record("addMembers", [group]) }
    function deleteMembers(group) { record("deleteMembers", [group]) }
    function addManagers(count, group) { record("addManagers", [count, group]) }
    function deleteManagers(group) { record("deleteManagers", [group]) }
    // Shows itself for the group: recorded as the one call.
    function openFor(group) {
        record("openFor", [group])
        _openingFor = true
        show()
        _openingFor = false
    }
    function open(id, message, msgtype) { record("open", [id, message, msgtype]) }

    width: 400
    height: 300
    visible: false
    onVisibleChanged: if (visible && !_openingFor) record("show", [])
}
