package com.hexbrew.host;

import java.util.ArrayDeque;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;

/**
 * How the stand-in host answers, request by request: for each kind of request (pay,
 * video, load, share) a list of answers used in turn, then "succeed" for every later
 * request; and the host methods that throw.
 *
 * <p>Text form: {@code pay=throw,value:-1,twice;video=thread;throws=CJ_StatisticsLevelUser}.
 * Answers:
 * <ul>
 *   <li>{@code succeed}: 2, after the usual time (a purchase 0.5 s, a video 2 s);</li>
 *   <li>{@code fail}: 1 after the usual time; {@code cancel}: 1 at once;</li>
 *   <li>{@code late}: 2 after 10 s;</li>
 *   <li>{@code twice}: 2, then 2 again a frame later through the other class's callback;</li>
 *   <li>{@code never}: no answer;</li>
 *   <li>{@code value:N}: N, whatever it is (an out-of-range result);</li>
 *   <li>{@code thread}: 2 from a thread of the host's own;</li>
 *   <li>{@code inside}: 2 from inside the host method the game is calling;</li>
 *   <li>{@code throw}: the host method throws instead of answering.</li>
 * </ul>
 */
public final class Plan {
    public enum Kind { SUCCEED, FAIL, CANCEL, LATE, TWICE, NEVER, VALUE, THREAD, INSIDE, THROW }

    public static final class Answer {
        public final Kind kind;
        public final int value;

        Answer(Kind kind, int value) {
            this.kind = kind;
            this.value = value;
        }

        @Override
        public String toString() {
            return kind == Kind.VALUE ? "value:" + value : kind.name().toLowerCase();
        }
    }

    private final Map<String, ArrayDeque<Answer>> answers = new HashMap<>();
    private final Set<String> throwing = new HashSet<>();

    /** Parses the text form; throws IllegalArgumentException for anything it does not know. */
    public static Plan parse(String text) {
        Plan plan = new Plan();
        for (String part : text.split(";")) {
            part = part.trim();
            if (part.isEmpty()) continue;
            int eq = part.indexOf('=');
            if (eq < 0) throw new IllegalArgumentException("plan part without '=': " + part);
            String key = part.substring(0, eq).trim();
            String[] values = part.substring(eq + 1).split(",");
            if (key.equals("throws")) {
                for (String v : values) plan.throwing.add(v.trim());
                continue;
            }
            if (!key.equals("pay") && !key.equals("video") && !key.equals("load") && !key.equals("share")) {
                throw new IllegalArgumentException("no such request in a plan: " + key);
            }
            ArrayDeque<Answer> list = plan.answers.computeIfAbsent(key, k -> new ArrayDeque<>());
            for (String v : values) list.add(answer(v.trim()));
        }
        return plan;
    }

    private static Answer answer(String text) {
        if (text.startsWith("value:")) return new Answer(Kind.VALUE, Integer.parseInt(text.substring(6)));
        for (Kind k : Kind.values()) {
            if (k != Kind.VALUE && k.name().equalsIgnoreCase(text)) return new Answer(k, 0);
        }
        throw new IllegalArgumentException("no such answer in a plan: " + text);
    }

    /** The answer to the next request of `kind`. */
    public synchronized Answer next(String kind) {
        ArrayDeque<Answer> list = answers.get(kind);
        return list == null || list.isEmpty() ? new Answer(Kind.SUCCEED, 0) : list.poll();
    }

    /** Whether the host method `name` throws. */
    public boolean throwsIn(String name) {
        return throwing.contains(name);
    }
}
