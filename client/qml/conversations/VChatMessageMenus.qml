import QtQuick 2.12
import QtMultimedia 5.12
import "../translator"
import "VSessionPageLogic.js" as Logic

// The menus the chat column opens on its messages: the message menu with the entries
// of the message's type, the menu on a translation, the file's open options and the
// translation languages. The menus are the page's, made when first asked for; places
// are given in the message view's coordinates and shown over the page.
QtObject {
    id: menus

    // The chat page: the open conversation, the player and the menus it keeps.
    property Item page: null
    // The message view the places are given in.
    property Item view: null

    // A tip for the chat column to show.
    signal warning(string text)

    // The message menu of a row, its entries chosen by the message type.
    function showMessageMenu(index, posX, posY, copyText) {
        if (page.drawerShowing || page.chatItemMenu === null || page.chatItemMenu.visible)
            return
        var item = sessionManager.get(index)
        if (!item)
            return
        var recall = Logic.canRecall(page.isGroup, groupManager.managesGroup(page.currentAccount),
                                     item.sendflag, vGlobal.isRecallable(item.sendtime),
                                     item.sendflag !== 1 || item.sendstate === 1, sessionManager.maySend)
        var entries = Logic.menuEntries(item, recall, _playerState())
        if (entries === null)
            return
        var menu = page.chatItemMenu
        menu.copyText = entries.copyText !== null ? entries.copyText : copyText
        menu.modelContent = item.content
        menu.modelId = item.id
        menu.localpath = item.localpath
        menu.fileName = item.fileName
        menu.msgtype = item.msgtype
        menu.clickedIndex = index
        menu.toTr = entries.toTr === undefined || entries.toTr === null ? "" : entries.toTr
        _switchMenuEntries(menu, entries)
        var place = view.mapToItem(page, posX, posY)
        menu.popup(place.x, place.y)
    }

    // The menu on a translation: copying it, and the player for a voice message.
    function showTranslationMenu(index, posX, posY, copyText) {
        if (page.drawerShowing || page.chatItemMenu === null || page.chatItemMenu.visible)
            return
        var item = sessionManager.get(index)
        if (!item)
            return
        var entries = Logic.menuEntries({ msgtype: -1 }, false, _playerState()) || {
            copy: false, forward: false, recall: false, play: false, pause: false, stop: false,
            saveAs: false, translate: false, remove: false
        }
        var menu = page.chatItemMenu
        menu.modelContent = item.content
        menu.modelId = item.id
        menu.localpath = item.localpath
        menu.fileName = item.fileName
        menu.msgtype = item.msgtype
        menu.clickedIndex = index
        if (item.msgtype === 0) {
            entries.copy = true
            menu.copyText = copyText
        } else if (item.msgtype === 4) {
            entries.copy = item.audioText !== ""
            menu.copyText = item.translation
            if (item.downloadState === 1) {
                var player = Logic.playerEntries(_playerState(), item.id)
                entries.play = player.play
                entries.pause = player.pause
                entries.stop = player.stop
            }
        } else {
            return
        }
        _switchMenuEntries(menu, entries)
        var place = view.mapToItem(page, posX, posY)
        menu.popup(place.x, place.y)
    }

    function _playerState() {
        return {
            modelId: page.voicePlayer.modelId,
            playing: page.voicePlayer.playbackState === MediaPlayer.PlayingState,
            paused: page.voicePlayer.playbackState === MediaPlayer.PausedState
        }
    }

    function _switchMenuEntries(menu, entries) {
        var names = {
            copy: "copyVisible", forward: "forwardVisible", recall: "recallVisible",
            play: "playVisible", pause: "pauseVisible", stop: "stopVisible",
            saveAs: "saveAsVisible", translate: "translateVisible", remove: "deleteVisible"
        }
        for (var key in names) {
            if (menu.hasOwnProperty(names[key]))
                menu[names[key]] = entries[key] === true
        }
    }

    function showFileOptions(posX, posY, filePath) {
        if (page.fileOpenOptionsMenu === null) {
            page.fileOpenOptionsMenu = page.make("VFileOpenOptionsMenu.qml", page)
            if (page.fileOpenOptionsMenu === null)
                return
            page.fileOpenOptionsMenu.openFailed.connect(function () { menus.warning(VTr.openFailed) })
        }
        var place = view.mapToItem(page, posX, posY)
        page.fileOpenOptionsMenu.filePath = filePath
        page.fileOpenOptionsMenu.popup(place.x - page.fileOpenOptionsMenu.width, place.y)
    }

    function showTranslationSwitchMenu(posX, posY, toTr, modelId) {
        if (page.translationSwitchPopup === null)
            page.translationSwitchPopup = page.make("VTranslationSwitchPopupWindow.qml", page)
        if (page.translationSwitchPopup === null)
            return
        // Placed in the view's coordinates, shown over the page.
        var place = view.mapToItem(page, posX, posY)
        page.translationSwitchPopup.x = place.x
        page.translationSwitchPopup.y = place.y
        page.translationSwitchPopup.toTr = toTr
        page.translationSwitchPopup.modelId = modelId
        page.translationSwitchPopup.open()
    }
}
