import QtQuick 2.12
import "../commons"

// One list of the forward dialog: contacts or groups, each row with a round check
// mark showing whether it is selected.
Item {
    id: forwardList

    property var model: null
    property bool groups: false
    // Whether an entry is offered (a function of the entry); null offers every one.
    // Asked again whenever `revision` moves.
    property var takes: null
    property int revision: 0
    readonly property int offeredCount: _countOffered(list.count, revision)

    signal toggled(var item)

    function offers(entry) {
        return entry !== null && entry !== undefined && (takes === null || takes(entry) === true)
    }

    function _countOffered() {
        if (takes === null || !model)
            return list.count
        var count = 0
        for (var row = 0; row < list.count; ++row) {
            if (offers(model.get(row)))
                ++count
        }
        return count
    }

    ListView {
        id: list

        anchors.fill: parent
        clip: true
        model: forwardList.model
        boundsBehavior: Flickable.StopAtBounds
        delegate: Rectangle {
            readonly property var entry: model.object
            readonly property bool offered: forwardList.revision >= 0 && forwardList.offers(entry)

            width: list.width
            height: offered ? 55 : 0
            visible: offered
            color: rowArea.containsMouse ? "#F5F5F5" : "transparent"

            Rectangle {
                id: check

                x: 15
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                radius: 9
                border.color: entry && entry.selected ? "#2E2E2E" : "#CCCCCC"
                color: entry && entry.selected ? "#2E2E2E" : "transparent"
            }
            VRoundImage {
                id: avatar

                anchors.left: check.right
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                sourceSize: Qt.size(72, 72)
                source: entry ? (forwardList.groups ? entry.grouplogo : entry.logo) : ""
                champflag: entry && !forwardList.groups ? entry.champflag : 0
            }
            VOfficialIndicatorTesmo {
                anchors.right: avatar.right
                anchors.bottom: avatar.bottom
                visible: forwardList.groups && entry !== null && entry.title === 1
            }
            Text {
                anchors.left: avatar.right
                anchors.leftMargin: 10
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: entry ? vGlobal.isolate(forwardList.groups ? entry.groupname : entry.name) : ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: 14
                color: "#333333"
                elide: Text.ElideRight
            }
            MouseArea {
                id: rowArea

                anchors.fill: parent
                hoverEnabled: true
                onClicked: forwardList.toggled(entry)
            }
        }
    }

    // The page's empty-list picture.
    VSessionEmptyLoader {
        anchors.fill: parent
        active: forwardList.offeredCount === 0
    }
}
