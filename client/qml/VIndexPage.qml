import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.12
import QtQuick.Window 2.12
import VSystemTrayIcon 1.0
import "commons"
import "settings"
import "translator"
import "VDialogTable.js" as DialogTable

// The main window of the signed-in program: the left bar with the own avatar
// and the tab icons, the tab pages, the window buttons, the tray icon and the
// dialogs that the pages ask for through vGlobal. The left bar, what opens from
// the own avatar and the routing of the pages' requests are parts of their own.
VWindow {
    id: mainPage

    readonly property bool autoMaxWebPage: false
    // The own avatar's panel opened last, or null.
    readonly property var __popup: ownProfile.item ? ownProfile.item.popup : null
    property bool leftBarVisible: true
    property alias currentTab: tabs.currentIndex
    property alias trayIcon: trayIcon
    property alias kickOutDialog: kickOutDialog
    property alias alertMessage: alertMessage
    property alias alertWaiting: alertWaiting
    // The picture chooser of the profile editor shown last (made anew each time).
    readonly property var logoChooser: ownProfile.item ? ownProfile.item.logoChooser : null
    readonly property alias chatsPage: chatTab.content
    readonly property alias webPage: webTab.content
    // Dialogs made on demand, by file name.
    property var _dialogs: ({})
    // Where each file made on demand lives (file name -> resource path).
    property var dialogPaths: DialogTable.paths

    // The text of the unread badge: nothing at 0, "99+" above 99.
    function badgeText(count) {
        if (!(count > 0))
            return ""
        return count > 99 ? "99+" : String(count)
    }

    function reshow() {
        show()
        raise()
        requestActivate()
    }

    // The dialog of the table made as a child of parentItem; null when the table
    // has no such file or it does not load.
    function _tryCreate(file, parentItem) {
        var path = dialogPaths[file]
        if (path === undefined) {
            console.log("not available:", file, "is no dialog of the table")
            return null
        }
        var component = Qt.createComponent(path)
        if (component.status === Component.Ready)
            return component.createObject(parentItem)
        console.log("not available:", file, component.errorString().trim())
        return null
    }

    // Made once, as a child of the page; a file that does not load leaves its
    // slot empty, so that the next request tries again.
    function dialogSlot(file) {
        if (_dialogs[file])
            return _dialogs[file]
        var made = _tryCreate(file, page)
        if (made !== null)
            _dialogs[file] = made
        return made
    }

    // A dialog of the table: the settings popup goes first.
    function dialog(file) {
        if (__popup !== null)
            __popup.close()
        var made = dialogSlot(file)
        if (made !== null)
            centreOver(made)
        return made
    }

    // Without a window manager nobody places a dialog: a hidden one is put
    // over the middle of this window before it shows.
    function centreOver(window) {
        if (window.visible || window.transientParent === undefined)
            return
        window.x = mainPage.x + Math.round((mainPage.width - window.width) / 2)
        window.y = mainPage.y + Math.round((mainPage.height - window.height) / 2)
    }

    function showDialog(file) {
        var made = dialog(file)
        if (made !== null)
            made.show()
        return made
    }

    function openChat(account, isGroup) {
        selectTab(0)
        if (chatTab.content !== null)
            chatTab.content.openSession(account, isGroup)
    }

    // The quote window stands beside the page, or inside its right edge when
    // the window fills the screen.
    function showQuotes(showUrl) {
        var quotes = dialogSlot("VQuotesPopupWindow.qml")
        if (quotes === null)
            return null
        var origin = page.mapToGlobal(0, 0)
        var margin = page.anchors.margins
        if (!isFullScreen) {
            quotes.x = origin.x + page.width
            quotes.y = origin.y - 5
            quotes.containerHeight = Math.max(600, page.height + margin)
        } else {
            quotes.x = origin.x + page.width - quotes.width
            quotes.y = origin.y + VSettings.titleBarAreaHeight
            quotes.containerHeight = Math.min(850, page.height + margin)
        }
        quotes.webViewUrl = showUrl
        quotes.show()
        return quotes
    }

    // The shown tab takes the keyboard, its own field getting it back.
    function keyboardToCurrentTab() {
        var tab = [chatTab, contactTab, webTab, appsTab][tabs.currentIndex]
        if (tab)
            tab.forceActiveFocus()
    }

    function selectTab(index) {
        if (index === 2 && autoMaxWebPage && !isFullScreen) {
            if (vGlobal.osIsWindows)
                showMaximized()
            else
                showFullScreen()
        }
        tabs.currentIndex = index
        if (index !== 2) {
            leftBarVisible = true
            hideTimer.restart()
        }
    }

    function openSettingsPopup(globalPos) {
        if (ownProfile.item)
            ownProfile.item.openSettingsPopup(globalPos)
    }

    function openUserInfoEditor() {
        return ownProfile.item ? ownProfile.item.openUserInfoEditor() : null
    }

    // Closing only hides the window while the tray can bring it back;
    // without a tray the window goes to the taskbar instead.
    function closeToTray() {
        if (trayIcon.available)
            hide()
        else
            showMinimized()
    }

    minimumWidth: Math.min(915, Screen.width)
    minimumHeight: Math.min(600, Screen.height)
    width: Math.max(915, 0.915 * Math.min(Screen.width, Screen.height))
    height: Math.max(600, 0.6 * Math.min(Screen.width, Screen.height))

    onClosing: {
        if (close.accepted && visibility !== Window.FullScreen) {
            close.accepted = false
            closeToTray()
        }
    }
    onVisibleChanged: {
        if (!visible)
            quotesHolder.closeAll()
    }
    onVisibilityChanged: {
        if (!isFullScreen) {
            leftBarVisible = true
            hideTimer.restart()
        } else if (tabs.currentIndex === 2) {
            hideTimer.restart()
        }
    }

    Shortcut {
        sequence: "Esc"
        onActivated: {
            if (!vGlobal.osIsWindows && mainPage.visibility === Window.FullScreen)
                mainPage.showNormal()
            vGlobal.escapePressed()
        }
    }

    Rectangle {
        id: page

        anchors.fill: parent
        anchors.margins: mainPage.isFullScreen ? 0 : 2
        radius: mainPage.isFullScreen ? 0 : 5
        color: "#FFFFFF"
        clip: true

        MouseArea {
            anchors.fill: parent
            onPressed: if (mouse.button === Qt.LeftButton) mainPage.startSystemMove()
            onDoubleClicked: {
                if (mouse.y > 60)
                    return
                if (vGlobal.osIsWindows) {
                    if (mainPage.visibility === Window.Maximized)
                        mainPage.showNormal()
                    else
                        mainPage.showMaximized()
                } else if (mainPage.visibility !== Window.FullScreen) {
                    mainPage.showFullScreen()
                }
            }
        }

        StackLayout {
            id: tabs

            x: currentIndex === 2 && mainPage.isFullScreen ? 0 : leftBar.width - 1
            width: page.width - x
            height: page.height

            // Each tab is a focus scope: the keyboard goes with the tab shown, to the
            // field that had it there, and a hidden tab's field (the chat input) keeps
            // none.
            onCurrentIndexChanged: mainPage.keyboardToCurrentTab()

            FocusScope {
                id: chatTab

                property var content: null

                Component.onCompleted: content = mainPage._tryCreate("VSessionListPage.qml", chatTab)
            }

            FocusScope {
                id: contactTab

                property var content: null

                Component.onCompleted: content = mainPage._tryCreate("VContactsListPage.qml", contactTab)
            }

            FocusScope {
                id: webTab

                property var content: null
                property bool _asked: false

                // The host is looked up once, when the tab is first shown; the look-up
                // probes the listed hosts off this thread and the page loads when it
                // answers. An empty host would make "https://" alone: then nothing loads.
                onVisibleChanged: {
                    if (!visible || _asked)
                        return
                    _asked = true
                    imLoginManager.lookUpCurrentProUrl()
                }

                function load(host) {
                    if (!_asked || content !== null || !host)
                        return
                    content = mainPage._tryCreate("VWebEngineView.qml", webTab)
                    // A host, or (from a test deployment) a whole address.
                    if (content !== null)
                        content.url = host.indexOf("://") > 0 ? host : "https://" + host
                }

                Connections {
                    target: imLoginManager

                    function onCurrentProUrlReady(host) {
                        webTab.load(host)
                    }
                }
            }

            FocusScope {
                id: appsTab

                Column {
                    anchors.centerIn: parent
                    spacing: 20

                    Image {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 245
                        height: 200
                        source: "qrc:/images/index_page/function_creating.png"
                    }

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: VTr.underConstruction
                        color: "#999999"
                        font.pixelSize: 14
                    }
                }
            }
        }

        Loader {
            id: leftBar

            height: parent.height
            Component.onCompleted: setSource(DialogTable.url("VIndexLeftBar.qml"), {
                "shown": Qt.binding(function () { return mainPage.leftBarVisible }),
                "currentTab": Qt.binding(function () { return tabs.currentIndex }),
                "badgeText": Qt.binding(function () { return mainPage.badgeText(sessionManager.unReadMsgCount) })
            })
        }

        Connections {
            target: leftBar.item

            function onTabChosen(index) {
                mainPage.selectTab(index)
            }
            function onAvatarClicked(globalPos) {
                mainPage.openSettingsPopup(globalPos)
            }
            function onMoveAsked() {
                mainPage.startSystemMove()
            }
            function onCloseAsked() {
                if (mainPage.visibility === Window.FullScreen)
                    mainPage.close()
                else
                    mainPage.closeToTray()
            }
            function onMinimizeAsked() {
                mainPage.showMinimized()
            }
            function onMaximizeAsked() {
                if (mainPage.visibility !== Window.FullScreen)
                    mainPage.showFullScreen()
            }
        }

        // What opens from the own avatar: its panel, the profile editor, the chooser.
        Loader {
            id: ownProfile

            Component.onCompleted: setSource(DialogTable.url("VIndexOwnProfile.qml"), { "host": mainPage })
        }

        Connections {
            target: ownProfile.item

            // Closed by Escape: the shown tab's field again.
            function onPanelDismissed() {
                mainPage.keyboardToCurrentTab()
            }
        }

        // The pages' requests through vGlobal.
        Loader {
            Component.onCompleted: setSource(DialogTable.url("VIndexRequests.qml"), { "host": mainPage })
        }

        // Shows the hidden left bar when the pointer touches the left edge.
        MouseArea {
            width: 6
            height: parent.height
            enabled: mainPage.isFullScreen && tabs.currentIndex === 2
            hoverEnabled: true
            onEntered: {
                mainPage.leftBarVisible = true
                hideTimer.restart()
            }
        }

        VConnectStatusBar {
            anchors.top: parent.top
            anchors.right: parent.right
            width: parent.width - leftBar.width
        }

        Item {
            id: quotesHolder

            function closeAll() {
                var quotes = mainPage._dialogs["VQuotesPopupWindow.qml"]
                if (quotes)
                    quotes.close()
            }
        }

        VWindowButtonBar {
            visible: vGlobal.osIsWindows
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: tabs.currentIndex === 2 ? -5 : 13
            anchors.rightMargin: tabs.currentIndex === 2 ? 10 : 5
            onMinimize: mainPage.showMinimized()
            onMaximize: mainPage.visibility === Window.Maximized ? mainPage.showNormal() : mainPage.showMaximized()
            onClose: mainPage.closeToTray()
        }

        // Every mouse event stays here while a dialog shows.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            visible: vGlobal.dialogShowing === 1
            color: "#40171616"

            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.AllButtons
                onWheel: wheel.accepted = true
            }
        }
    }

    VDragHelper {
        anchors.fill: parent
        mainPage: mainPage
    }

    Timer {
        id: hideTimer

        interval: 3000
        onTriggered: {
            if (tabs.currentIndex !== 2 || !mainPage.isFullScreen)
                return
            if (leftBar.item && leftBar.item.hovered)
                restart()
            else
                mainPage.leftBarVisible = false
        }
    }

    VAlertWaiting {
        id: alertWaiting
    }

    VAlertMessage {
        id: alertMessage

        // While it shows it has the keyboard; then the shown tab's field again.
        onClosed: mainPage.keyboardToCurrentTab()
    }

    VReceiveKickOutPopupWindow {
        id: kickOutDialog
    }

    VSystemTrayIcon {
        id: trayIcon

        objectName: "trayIcon"
        visible: true
        icon: "qrc:/tesmo_chat.ico"
        toolTip: mainPage.title
        menu: VMenu {
            VAction {
                text: VTr.restore
                font.pointSize: 16
                onTriggered: trayIcon.trigger()
            }
            VAction {
                text: VTr.quit
                font.pointSize: 16
                onTriggered: trayIcon.onExit()
            }
        }
        onTrigger: mainPage.reshow()
    }

    Connections {
        target: imLoginManager

        function onRecvKickOut(msg) {
            if (mainPage.__popup !== null)
                mainPage.__popup.close()
            if (!kickOutDialog.visible) {
                mainPage.centreOver(kickOutDialog)
                kickOutDialog.show()
            }
        }
    }
}
