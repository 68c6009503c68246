package com.hexbrew.host;

import com.hexbrew.GameView;

import java.util.ArrayList;
import java.util.List;

/**
 * Plays the game as a player would, by touches at what is on the screen: from the title
 * through the map into level 1, shooting until the level has its result, taking the
 * revive offer with a video first and with a purchase next, then back to the map. It
 * notes what it did and checks the host's log against it.
 */
final class Scenario {
    private static final int FRAME_LIMIT = 40000;
    private static final int TAP_GAP = 30;    // frames between two taps on a button
    private static final int SHOT_GAP = 40;   // frames between two shots

    private final GameView view;
    private final StandInHost host;
    private final String screenshot;
    private final List<String> failures = new ArrayList<>();
    private long frame;
    private long lastTap = -1000;
    private int shots;
    private boolean shotTaken;
    private int offers;          // revive offers seen
    private boolean offerOpen;
    private long offerSince;
    private int offerTaps;       // taps on the open offer
    private static final int RETRY_GAP = 45;  // frames between tries of a purchase

    Scenario(GameView view, StandInHost host, String screenshot) {
        this.view = view;
        this.host = host;
        this.screenshot = screenshot;
    }

    List<String> failures() { return failures; }

    /** Steps until `done` holds, doing `each` before every frame; false when the frame limit came first. */
    private boolean until(String what, java.util.function.BooleanSupplier done, Runnable each) {
        while (!done.getAsBoolean()) {
            if (frame >= FRAME_LIMIT) {
                failures.add("stopped after " + frame + " frames waiting for " + what);
                return false;
            }
            each.run();
            if (System.getenv("HEXBREW_HOST_DEBUG") != null && frame % 300 == 0) {
                System.out.println("frame " + frame + " offers " + offers + " shots " + shots + " BuyBtn " + (view.find("BuyBtn") != null) + " ExitBtn " + (view.find("ExitBtn") != null) + " labels " + String.join("|", view.labels()));
            }
            if (!view.step()) {
                failures.add("the game stopped while waiting for " + what);
                return false;
            }
            host.tick();
            ++frame;
        }
        return true;
    }

    private void tapIfThere(String name) {
        if (frame - lastTap < TAP_GAP) return;
        float[] at = view.find(name);
        if (at == null) return;
        view.touch(GameView.DOWN, 0, at[0], at[1]);
        view.touch(GameView.UP, 0, at[0], at[1]);
        lastTap = frame;
    }

    private boolean levelEnded() {
        return host.count("CJ_StatisticsLevel(1, 1)") + host.count("CJ_StatisticsLevel(2, 1)") > 0;
    }

    /**
     * One shot straight up, above the launcher in the middle of the screen: on level 1
     * that keeps the top row full, so the level is lost and the revive is offered.
     */
    private void shoot() {
        if (frame - lastTap < SHOT_GAP) return;
        float x = view.width() * 0.5f;
        float y = view.height() * 0.45f;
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

    void run() {
        host.start();
        if (!until("the map", () -> view.find("LEVEL_0") != null, () -> tapIfThere("StartBtn"))) return;
        if (!until("the level-start dialog", () -> view.find("StartBtn") != null, () -> tapIfThere("LEVEL_0"))) return;
        if (!until("level 1", () -> host.count("CJ_StatisticsLevel(0, 1)") > 0, () -> tapIfThere("StartBtn"))) return;
        // The level: shoot, and answer each revive offer as it comes.
        if (!until("the level's result", this::levelEnded, () -> {
                boolean open = view.find("BuyBtn") != null && view.find("ExitBtn") != null;
                if (open && !offerOpen) {
                    ++offers;
                    offerSince = frame;
                    offerTaps = 0;
                }
                offerOpen = open;
                if (open) {
                    reviveOffer();
                } else {
                    shoot();
                }
            })) {
            return;
        }
        if (!until("the map again", () -> view.find("LEVEL_0") != null && view.find("BuyBtn") == null,
                   () -> tapIfThere("ExitBtn"))) {
            return;
        }
        check();
    }

    /**
     * The first revive offer is taken with the video. The second is bought: the plan's
     * answers make the first tries fail, so the player tries again, at most three times.
     * Later offers are declined.
     */
    private void reviveOffer() {
        final long open = frame - offerSince;
        if (offers == 1 && offerTaps == 0 && open >= TAP_GAP) {
            tapOnce("BuyBtn");
        } else if (offers == 2 && offerTaps < 3 && open >= TAP_GAP + offerTaps * RETRY_GAP) {
            tapOnce("BuyBtn");
        } else if (offers >= 3 && offerTaps == 0 && open >= TAP_GAP) {
            tapOnce("ExitBtn");
        }
    }

    private void tapOnce(String name) {
        float[] at = view.find(name);
        if (at == null) return;
        view.touch(GameView.DOWN, 0, at[0], at[1]);
        view.touch(GameView.UP, 0, at[0], at[1]);
        lastTap = frame;
        ++offerTaps;
    }

    private void expect(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    private void check() {
        List<String> log = host.log();
        int start = log.indexOf("CJ_StatisticsLevel(0, 1)");
        int end = Math.max(log.indexOf("CJ_StatisticsLevel(1, 1)"), log.indexOf("CJ_StatisticsLevel(2, 1)"));
        expect(start >= 0 && end > start, "level 1 reported at its start (kind 0) and at its end (kind 1 or 2)");
        expect(host.count("CJ_StatisticsLevel(0, 1)") == 1, "one level start reported");
        int banner = log.indexOf("CJ_ShowBanner()");
        expect(banner > start - 2 && banner >= 0 && "JCCanShowBanner=true".equals(log.get(banner + 1)),
               "the banner is asked for with the level and the game wants it then");
        expect(log.lastIndexOf("CJ_HideBanner()") > start, "the banner is hidden after the level");
        expect(host.count("CJ_ShowVideo(6)") == 1, "one revive video");
        expect(host.count("CJ_StatisticsBonusItem(6, 1, 5000)") == 1, "the video's potion credited once");
        expect(host.count("CJ_OnPay(5)") == 3, "the revive bought on the third try (" + host.count("CJ_OnPay(5)") + ")");
        expect(host.count("CJ_StatisticsBonusItem(6, 3, 5000)") == 1,
               "the three bought potions credited once, though the host answered twice");
        expect(host.count("CJ_StatisticsUseItem(6, 1, 5000)") == 2, "two potions used for two revives");
        expect(host.count("CJ_StatisticsPayUser(3, 2.99)") >= 1 && host.count("CJ_StatisticsPayUser(3, 5.98)") == 0,
               "the payment total counts the purchase once");
        expect(offers == 3, "three revive offers: by video, bought, declined (" + offers + ")");
    }
}
