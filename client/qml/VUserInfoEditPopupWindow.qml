import QtQuick 2.12
import "commons"
import "contacts"
import "translator"

// The own profile: avatar, nick (the user brings it up to 10 characters) and
// introduction (up to 40), however the text comes in; a name or introduction given
// longer stays whole. "Finished" sends the
// change; success closes the dialog. A field left as the editor was opened with keeps
// the profile's own text, and with nothing changed nothing is sent.
VDialog {
    id: editor

    property string logoPath: ""
    readonly property int nickMaximum: 10
    readonly property int introMaximum: 40
    readonly property alias busy: finishButton.busy
    // The profile as the editor was opened with it.
    property string _openedName: ""
    property string _openedSummary: ""

    signal openUploadDialog()
    signal editUserInfoSuccess()
    signal editUserInfoFailure()

    // Each opening starts from the stored profile, without a newly chosen picture:
    // nothing typed at an earlier opening and left unsent stays.
    function begin() {
        logoPath = ""
        tip.text = ""
        _openedName = vConfig.currentUserName
        _openedSummary = vConfig.currentUserSummary
        nickInput.giveText(_openedName)
        introLimit.give(_openedSummary)
    }

    // What a field sends: the profile's own text when it was left as opened (blanks
    // and all), else what it holds, trimmed.
    function _sent(field, opened) {
        var text = field.text.trim()
        return text === opened.trim() ? opened : text
    }

    function finish() {
        if (finishButton.busy)
            return
        var name = _sent(nickInput, _openedName)
        var summary = _sent(introInput, _openedSummary)
        if (name === _openedName && summary === _openedSummary && logoPath === "") {
            close()
            return
        }
        finishButton.busy = true
        contactsManager.updateUserInfo(name, summary, logoPath, "")
    }

    Component.onCompleted: begin()

    width: 350
    height: 450
    windowTitle: VTr.dataEditing

    Connections {
        target: contactsManager

        function onUpdateUserInfoSuccess() {
            editor.editUserInfoSuccess()
            finishButton.busy = false
            editor.close()
            vGlobal.userInfoUpdateSuccessed()
        }
        function onUpdateUserInfoFailure() {
            editor.editUserInfoFailure()
            finishButton.busy = false
            tip.text = ""
            tip.text = VTr.informationModifyFailed
        }
    }

    Item {
        parent: editor.contentArea
        anchors.fill: parent

        VRoundImage {
            id: avatar

            x: 30
            y: 20
            width: 60
            height: 60
            source: editor.logoPath !== "" ? editor.logoPath : vConfig.currentUserLogo
            champflag: vGlobal.getChampflagByAccount(vConfig.currentAccount)
        }

        Text {
            objectName: "localUpload"
            anchors.left: avatar.right
            anchors.leftMargin: 20
            anchors.verticalCenter: avatar.verticalCenter
            text: VTr.localUpload
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: "#03C087"

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: editor.openUploadDialog()
            }
        }

        Column {
            x: 30
            y: 100
            width: parent.width - 60
            spacing: 8

            Text {
                text: VTr.nick
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: "#999999"
            }

            Rectangle {
                width: parent.width
                height: 36
                radius: 5
                color: "#F5F6F7"

                VTextInput {
                    id: nickInput

                    objectName: "nickInput"
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 50
                    font.pixelSize: 14
                    maximumLength: editor.nickMaximum
                    onEnteredTooLong: tip.text = isTooLong ? VTr.enteredTooLong : ""
                }

                Text {
                    objectName: "nickCounter"
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    visible: nickInput.length > 0
                    text: nickInput.length + "/" + editor.nickMaximum
                    font.pixelSize: 12
                    color: nickInput.length >= editor.nickMaximum ? "#F7334B" : "#999999"
                }
            }

            Text {
                text: VTr.introduction
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: "#999999"
            }

            Rectangle {
                width: parent.width
                height: 80
                radius: 5
                color: "#F5F6F7"

                TextEdit {
                    id: introInput

                    objectName: "introInput"
                    anchors.fill: parent
                    anchors.margins: 8
                    anchors.bottomMargin: 20
                    font.pixelSize: 14
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    selectByMouse: true

                    Keys.onPressed: introLimit.keyPressed(event)

                    VTextLimit {
                        id: introLimit

                        field: introInput
                        maximum: editor.introMaximum
                        onTooLong: {
                            if (isTooLong)
                                tip.text = VTr.enteredTooLong
                            else if (introInput.length < editor.introMaximum)
                                tip.text = ""
                        }
                    }
                }

                Text {
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 4
                    visible: introInput.length > 0
                    text: introInput.length + "/" + editor.introMaximum
                    font.pixelSize: 12
                    color: introInput.length >= editor.introMaximum ? "#F7334B" : "#999999"
                }
            }
        }

        VBusyButton {
            id: finishButton

            objectName: "finishButton"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 30
            normalWidth: 150
            text: VTr.finished
            onClicked: editor.finish()
        }

        VWarningTip {
            id: tip

            objectName: "warningTip"
        }
    }
}
