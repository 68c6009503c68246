package com.hexbrew.host;

import com.brinmoor.jni.ADController;
import com.hexbrew.GameView;

import java.util.ArrayList;
import java.util.List;
import java.util.function.BooleanSupplier;

/**
 * Plays the game as a player would, by touches at what is on the screen, and checks the
 * host's log against what it did:
 * <ol>
 *   <li>from the title to the map; the gold shop's second pack (product 1) is bought, and
 *       the host answers twice: 48000 gold arrive once;</li>
 *   <li>into level 1; the first shot goes through the
 *       tutorial's hole, the others straight up, which keeps the top row full, so the
 *       shots run out and the revive is offered; the offer is declined,
 *       the level is lost and the lose screen's "Again" leads back to the map;</li>
 *   <li>the app goes to the background and comes back;</li>
 *   <li>level 1 again, to the revive offer: with no video loaded the revive is bought,
 *       and the plan's answers make the first tries fail; then the host loads a video
 *       and the player watches it for the revive.</li>
 * </ol>
 */
final class Scenario {
    private static final int FRAME_LIMIT = 40000;
    private static final int TAP_GAP = 30;    // frames between two taps on a button
    private static final int SHOT_GAP = 40;   // frames between two shots
    private static final int RETRY_GAP = 45;  // frames between two tries of a purchase

    private final GameView view;
    private final StandInHost host;
    private final String screenshot;
    private final List<String> failures = new ArrayList<>();
    private long frame;
    private long lastTap = -1000;
    private int shots;
    private int goldBefore = -1;
    private boolean shotTaken;

    Scenario(GameView view, StandInHost host, String screenshot) {
        this.view = view;
        this.host = host;
        this.screenshot = screenshot;
    }

    List<String> failures() { return failures; }

    /** Steps until `done` holds, doing `each` before every frame; false when the frame limit came first. */
    private boolean until(String what, BooleanSupplier done, Runnable each) {
        while (!done.getAsBoolean()) {
            if (frame >= FRAME_LIMIT) {
                failures.add("stopped after " + frame + " frames waiting for " + what);
                return false;
            }
            each.run();
            if (!view.step()) {
                failures.add("the game stopped while waiting for " + what);
                return false;
            }
            host.tick();
            ++frame;
        }
        return true;
    }

    private boolean wait(int frames) {
        final long end = frame + frames;
        return until(frames + " frames", () -> frame >= end, () -> {});
    }

    private boolean tap(String name) {
        float[] at = view.find(name);
        if (at == null) return false;
        view.touch(GameView.DOWN, 0, at[0], at[1]);
        view.touch(GameView.UP, 0, at[0], at[1]);
        lastTap = frame;
        return true;
    }

    private void tapIfThere(String name) {
        if (frame - lastTap >= TAP_GAP) tap(name);
    }

    /** The purchase message window (it takes touches while it shows) has gone. */
    private boolean messageGone() {
        return until("the purchase message to go", () -> view.find("MsgPanel") == null, () -> {});
    }

    /** The first map of a day opens the daily sign-in over it: closed first, then the level. */
    private void tapLevelOrCloseDaily() {
        if (view.find("day_0") != null) {
            tapIfThere("ExitBtn");
        } else {
            tapIfThere("LEVEL_0");
        }
    }

    private boolean offerOpen() {
        return view.find("BuyBtn") != null && view.find("ExitBtn") != null;
    }

    /**
     * One shot straight up, from above the launcher in the middle of the screen; while the
     * first level's tutorial points at its cell, the shot goes where the hand points.
     */
    private void shoot() {
        if (frame - lastTap < SHOT_GAP) return;
        float x = view.width() * 0.5f, y = view.height() * 0.45f;
        float[] hand = view.find("UI_XSYD_Am");
        if (hand != null) {
            x = hand[0];
            y = hand[1];
        }
        view.touch(GameView.DOWN, 1, x, y);
        view.touch(GameView.UP, 1, x, y);
        lastTap = frame;
        ++shots;
        if (shots == 6 && screenshot != null && !shotTaken) {
            try {
                Screen.write(view, screenshot);
                shotTaken = true;
            } catch (Exception e) {
                failures.add("the screenshot was not written: " + e);
            }
        }
    }

    /** From the map (or the title) into level 1; `starts` level starts reported by then. */
    private boolean startLevel(int starts) {
        return until("the map", () -> view.find("LEVEL_0") != null, () -> tapIfThere("StartBtn"))
            && until("the level-start dialog", () -> view.find("StartBtn") != null, this::tapLevelOrCloseDaily)
            && until("level 1", () -> host.count("CJ_StatisticsLevel(0, 1)") == starts, () -> tapIfThere("StartBtn"))
            && until("the revive offer", this::offerOpen, this::shoot);
    }

    /** The gold the map shows, once its count has caught up (-1 while none shows). */
    private int mapGold() {
        String[] texts = view.labels("GoldNum");
        if (texts == null || texts.length == 0) return -1;
        try {
            return Integer.parseInt(texts[0].trim());
        } catch (NumberFormatException e) {
            return -1;
        }
    }

    /** Gold bought in the shop: product 1, answered twice by the host. */
    private boolean buyGold() {
        if (!until("the map", () -> view.find("ShopBtn") != null, () -> tapIfThere("StartBtn"))) return false;
        // The first map of a day opens the daily sign-in a moment later: closed first.
        if (!wait(60)) return false;
        if (!until("the daily sign-in to close", () -> view.find("day_0") == null, () -> tapIfThere("ExitBtn"))) {
            return false;
        }
        if (!wait(60)) return false;  // the gold count settles
        goldBefore = mapGold();
        if (!until("the shop", () -> view.find("item_1/buy") != null, () -> tapIfThere("ShopBtn"))) return false;
        if (!wait(TAP_GAP) || !tap("item_1/buy")) return false;
        if (!until("the purchase's answers", () -> host.count("answer twice") == 1 && view.find("MsgPanel") == null,
                   () -> {})) {
            return false;
        }
        if (!until("the shop to close", () -> view.find("GoldScrollView") == null, () -> tapIfThere("ExitBtn"))) {
            return false;
        }
        return until("the map's gold", () -> mapGold() == goldBefore + 48000, () -> {});
    }

    void run() {
        host.start();
        // 0. Gold.
        if (!buyGold()) return;
        // 1. Lost: the offer is declined.
        if (!startLevel(1)) return;
        if (!wait(TAP_GAP) || !tap("ExitBtn")) {
            failures.add("the revive offer could not be declined");
            return;
        }
        if (!until("the lose screen", () -> host.count("CJ_StatisticsLevel(2, 1)") == 1, () -> {})) return;
        // "Again" goes back to the map, which opens the level's start dialog once more.
        if (!until("the map again", () -> view.find("LEVEL_0") != null, () -> tapIfThere("AgainBtn"))) return;

        // 2. Away and back.
        view.background();
        if (view.step()) failures.add("the game ran a frame in the background");
        view.foreground();

        // 3. The revive, bought then watched.
        if (!startLevel(2)) return;
        ADController.JCVideoLoad(0);  // no video loaded: the offer sells the revive
        if (!wait(TAP_GAP)) return;
        for (int attempt = 1; attempt <= 2; ++attempt) {
            if (!tap("BuyBtn")) {
                failures.add("no purchase offered on try " + attempt);
                return;
            }
            if (!wait(RETRY_GAP) || !messageGone()) return;
            if (!offerOpen()) {
                failures.add("a failed purchase closed the offer (try " + attempt + ")");
                return;
            }
        }
        ADController.JCVideoLoad(1);
        if (!wait(2) || !messageGone() || !tap("BuyBtn")) {
            failures.add("the video could not be asked for");
            return;
        }
        if (!until("the revive", () -> !offerOpen(), () -> {})) return;
        if (!wait(120)) return;
        check();
    }

    private void expect(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    private void check() {
        List<String> log = host.log();
        int start = log.indexOf("CJ_StatisticsLevel(0, 1)");
        int lost = log.indexOf("CJ_StatisticsLevel(2, 1)");
        expect(start >= 0 && lost > start, "level 1 reported at its start (kind 0) and at its end (kind 2)");
        expect(host.count("CJ_StatisticsLevel(0, 1)") == 2, "each level start reported");
        expect(log.lastIndexOf("CJ_StatisticsLevel(0, 1)") > lost, "the second start after the first end");
        int banner = log.indexOf("CJ_ShowBanner()");
        expect(banner > start && "JCCanShowBanner=true".equals(log.get(banner + 1)),
               "the banner is asked for with the level, and the game wants it then");
        expect(log.lastIndexOf("CJ_HideBanner()") > banner, "the banner is hidden after the level");
        expect(goldBefore >= 0, "the map showed its gold");
        expect(host.count("CJ_OnPay(1)") == 1, "one gold purchase");
        expect(host.count("CJ_StatisticsPayGold(7.99, 48000)") == 1, "48000 gold credited once, though the host answered twice");
        expect(host.count("CJ_StatisticsPayUser(3, 7.99)") >= 1 && host.count("CJ_StatisticsPayUser(3, 15.98)") == 0,
               "the payment total counts the purchase once");
        expect(host.count("CJ_OnPay(5)") == 2, "two tries to buy the revive (" + host.count("CJ_OnPay(5)") + ")");
        expect(host.count("CJ_StatisticsBonusItem(6, 3, 5000)") == 0, "failed purchases credit nothing");
        expect(host.count("CJ_StatisticsPayUser(3, 10.98)") == 0, "nor count as payments");
        expect(host.count("CJ_ShowVideo(6)") == 1, "one revive video");
        expect(host.count("CJ_StatisticsBonusItem(6, 1, 5000)") == 1,
               "the video's potion credited once, though the host answered twice");
        expect(host.count("CJ_StatisticsUseItem(6, 1, 5000)") == 1, "the potion used for the revive");
        expect(!view.ended(), "the game runs on");
    }
}
