package com.hexbrew.host;

import com.brinmoor.jni.ADController;
import com.qv.jni.JniHelperManager;

import java.util.ArrayList;
import java.util.Collections;
import java.util.Iterator;
import java.util.List;

/**
 * A host side with no store, advert network or analytics behind it: it logs every call
 * the game makes ("CJ_OnPay(1)") and answers purchases, videos, video loads and shares
 * as its {@link Plan} says, through the same natives a real host uses. Answers that wait
 * are counted in frames: the driver calls {@link #tick()} once per game frame.
 */
public final class StandInHost {
    private static final int PURCHASE_FRAMES = 30;  // 0.5 s
    private static final int VIDEO_FRAMES = 120;    // a 2 s video
    private static final int LATE_FRAMES = 600;     // 10 s
    private static final int RELOAD_FRAMES = 60;    // the next video is there after 1 s

    private static volatile StandInHost instance = new StandInHost(Plan.parse(""));

    public static StandInHost get() { return instance; }
    public static void install(StandInHost host) { instance = host; }

    private final Plan plan;
    private final List<String> log = Collections.synchronizedList(new ArrayList<>());
    private final List<Due> due = new ArrayList<>();
    private final List<Thread> threads = Collections.synchronizedList(new ArrayList<>());
    private long frame;

    private static final class Due {
        final long frame;
        final Runnable answer;

        Due(long frame, Runnable answer) {
            this.frame = frame;
            this.answer = answer;
        }
    }

    public StandInHost(Plan plan) {
        this.plan = plan;
    }

    /** What the game called, in order, and notes of what the host saw ("JCCanShowBanner=true"). */
    public List<String> log() {
        synchronized (log) {
            return new ArrayList<>(log);
        }
    }

    public int count(String line) {
        int n = 0;
        for (String l : log()) n += l.equals(line) ? 1 : 0;
        return n;
    }

    /**
     * The host's first words once the game runs, from a thread of its own as an advert
     * service's would come: its configuration (negative values keep the game's own
     * limits) and a loaded video.
     */
    public void start() {
        Thread t = new Thread(() -> {
            JniHelperManager.JCRemoteConfig(-3, -1, -2, -99);
            JniHelperManager.JCUpdateVideo(1);
            JniHelperManager.JCUpdateBanner();
        }, "stand-in host start");
        threads.add(t);
        t.start();
    }

    /** One game frame has passed: answers that are due go out. */
    public void tick() {
        List<Runnable> now = new ArrayList<>();
        synchronized (due) {
            ++frame;
            for (Iterator<Due> it = due.iterator(); it.hasNext();) {
                Due d = it.next();
                if (d.frame <= frame) {
                    now.add(d.answer);
                    it.remove();
                }
            }
        }
        for (Runnable r : now) r.run();
    }

    /** Waits for the answers sent from threads of the host's own. */
    public void joinThreads() throws InterruptedException {
        List<Thread> copy;
        synchronized (threads) {
            copy = new ArrayList<>(threads);
        }
        for (Thread t : copy) t.join();
    }

    private void later(int frames, Runnable answer) {
        synchronized (due) {
            due.add(new Due(frame + frames, answer));
        }
    }

    // ---- the calls ------------------------------------------------------------------

    /** A call of host method `name` with its arguments (ints and doubles). */
    public void call(String name, Object... args) {
        log.add(describe(name, args));
        if (plan.throwsIn(name)) throw new IllegalStateException("the stand-in host fails in " + name);
        switch (name) {
            case "CJ_ShowBanner":
            case "CJ_HideBanner":
                // A real host asks before it draws the banner.
                log.add("JCCanShowBanner=" + ADController.JCCanShowBanner());
                break;
            case "CJ_OnPay":
                answer(plan.next("pay"), PURCHASE_FRAMES, JniHelperManager::JCPayCallback, ADController::jniPayCallback);
                break;
            case "CJ_ShowVideo":
                answer(plan.next("video"), VIDEO_FRAMES, result -> {
                    JniHelperManager.JCVideoCallback(result);
                    later(RELOAD_FRAMES, () -> ADController.JCVideoLoad(1));
                }, ADController::jniVideoCallback);
                break;
            case "CJ_LoadVideo":
                answer(plan.next("load"), PURCHASE_FRAMES, result -> {
                    if (result == 2) ADController.JCVideoLoad(1);
                    JniHelperManager.JCLoadVideoCallback(result);
                }, JniHelperManager::JCLoadVideoCallback);
                break;
            case "CJ_ShareGame":
                answer(plan.next("share"), PURCHASE_FRAMES, ADController::jniShareCallback, ADController::jniShareCallback);
                break;
            default:
                break;  // analytics, interstitials, the rating page: logged only
        }
    }

    private interface Callback {
        void send(int result);
    }

    private void answer(Plan.Answer a, int frames, Callback first, Callback second) {
        log.add("answer " + a);
        switch (a.kind) {
            case SUCCEED: later(frames, () -> first.send(2)); break;
            case FAIL: later(frames, () -> first.send(1)); break;
            case CANCEL: later(1, () -> first.send(1)); break;
            case LATE: later(LATE_FRAMES, () -> first.send(2)); break;
            case TWICE:
                later(frames, () -> first.send(2));
                later(frames + 1, () -> second.send(2));
                break;
            case NEVER: break;
            case VALUE: later(frames, () -> first.send(a.value)); break;
            case THREAD: {
                Thread t = new Thread(() -> {
                    try {
                        Thread.sleep(50);
                    } catch (InterruptedException e) {
                        Thread.currentThread().interrupt();
                    }
                    first.send(2);
                }, "stand-in host answer");
                threads.add(t);
                t.start();
                break;
            }
            case INSIDE: first.send(2); break;
            case THROW: throw new IllegalStateException("the stand-in host fails while taking the request");
        }
    }

    /** "CJ_StatisticsPayGold(7.99, 48000)": whole doubles without a fraction, as the game logs them. */
    static String describe(String name, Object... args) {
        StringBuilder b = new StringBuilder(name).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) b.append(", ");
            Object a = args[i];
            if (a instanceof Double) {
                double d = (Double) a;
                b.append(d == Math.rint(d) && Math.abs(d) < 1e15 ? Long.toString((long) d) : Double.toString(d));
            } else {
                b.append(a);
            }
        }
        return b.append(')').toString();
    }
}
