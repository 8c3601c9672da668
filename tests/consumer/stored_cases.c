/* A C user of the library: reads the stored cases (tests/data/cases.txt) and
 * checks every case of a public function through the C interface, bit for
 * bit, the batch on one thread and on every core; then prints the worked
 * example's U, as the C++ consumer does. The tangent's cases are the
 * library's inside and are only counted.
 * Usage: stored_cases [CASES]   (without CASES, the U alone)
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <viewing/viewing.h>

/* The longest case is "view4": its tag, 12 floats, a word and 16 floats make 30 fields. A new kind
   of case with more than 32 needs this raised. */
#define MAX_FIELDS 32
#define MAX_MATRICES 4096

/* The fields of one line, as pointers into the text of the whole file, which must outlive them. ok
   is cleared by the first field that cannot be read and stays so, which lets the readers run on
   and leaves one test, done(), for the end. */
typedef struct fields {
    char* at[MAX_FIELDS];
    int count;
    int next;
    int ok;
} fields;

static const char* next_field(fields* f) {
    if (f->next == f->count) {
        /* The empty string lets callers go on without a null check: the number readers find no
           digits in it. */
        f->ok = 0;
        return "";
    }
    return f->at[f->next++];
}

/* A NaN as "nan:" and its bits in hex, else a C hex float (or inf). The
   value is written through bits, never returned, so that a signalling NaN
   keeps its bits where a float is returned in an x87 register. */
static void read_bits(fields* f, void* value, size_t size) {
    const char* s = next_field(f);
    char* end = NULL;
    if (strncmp(s, "nan:", 4) == 0) {
        /* Parsed as an integer and copied as bits, because strtof would not promise to keep the
           payload or the signalling bit of a NaN. */
        const unsigned long long bits = strtoull(s + 4, &end, 16);
        /* Exactly 8 digits for a float and 16 for a double. This also catches a bare "nan:", for
           which end would lie past s and the last test of the function would pass. */
        if (strlen(s + 4) != 2 * size) f->ok = 0;
        if (size == 4) {
            const uint32_t b = (uint32_t)bits;
            memcpy(value, &b, 4);
        } else {
            const uint64_t b = (uint64_t)bits;
            memcpy(value, &b, 8);
        }
    } else if (size == 4) {
        /* Read straight to float: going through double would round twice and could end one bit
           away from the stored value. */
        const float v = strtof(s, &end);
        memcpy(value, &v, 4);
    } else {
        const double v = strtod(s, &end);
        memcpy(value, &v, 8);
    }
    /* No characters taken, or characters left over, both spoil the case. The value has been
       written in any event, so callers do not return an uninitialised one. */
    if (end == s || *end != '\0') f->ok = 0;
}

static float read_float(fields* f) {
    float v;
    read_bits(f, &v, sizeof v);
    return v;
}

static double read_double(fields* f) {
    double v;
    read_bits(f, &v, sizeof v);
    return v;
}

static int32_t read_int(fields* f) {
    const char* s = next_field(f);
    char* end = NULL;
    const long v = strtol(s, &end, 10);
    if (end == s || *end != '\0') f->ok = 0;
    return (int32_t)v;
}

static viewing_vector read_point(fields* f) {
    viewing_vector v;
    read_bits(f, &v.x, 4);
    read_bits(f, &v.y, 4);
    read_bits(f, &v.z, 4);
    return v;
}

static viewing_view_matrix read_matrix(fields* f) {
    /* Twelve floats in the library's own order: three rows of three, then the translation. */
    viewing_view_matrix m;
    int i;
    for (i = 0; i < 12; ++i) read_bits(f, &m.m[i], 4);
    return m;
}

static viewing_matrix4 read_matrix4(fields* f) {
    viewing_matrix4 m;
    int i;
    for (i = 0; i < 16; ++i) read_bits(f, &m.m[i], 4);
    return m;
}

static viewing_vector4 read_vector4(fields* f) {
    viewing_vector4 v;
    read_bits(f, &v.x, 4);
    read_bits(f, &v.y, 4);
    read_bits(f, &v.z, 4);
    read_bits(f, &v.w, 4);
    return v;
}

/* One of names, as its index; a word not among them spoils the case. */
static int32_t read_word(fields* f, const char* const* names, int32_t count) {
    const char* s = next_field(f);
    int32_t i;
    for (i = 0; i < count; ++i) {
        if (strcmp(s, names[i]) == 0) return i;
    }
    /* Index 0 goes back as a value within range, so the remaining reads can proceed until done()
       rejects the case. */
    f->ok = 0;
    return 0;
}

/* The position of a word in these tables is the number the C interface uses for it: indices read
   here are passed to the library as they are, and its results are turned into words by the same
   tables. The order must follow the interface's constants. */
static const char* const kFrameDomains[] = {"Usable", "SamePoint", "Vertical", "OutOfRange"};
static const char* const kUpDomains[] = {"Usable", "Zero", "OutOfRange", "AlongView"};
static const char* const kHands[] = {"Left", "Right"};
static const char* const kDepths[] = {"MinusOneToOne", "ZeroToOne", "OneToZero"};
static const char* const kNdcYs[] = {"Up", "Down"};
static const char* const kContainments[] = {"Inside", "Intersecting", "Outside"};

static int32_t read_depth(fields* f) { return read_word(f, kDepths, 3); }

static viewing_conventions read_conventions(fields* f) {
    viewing_conventions c;
    c.handedness = read_word(f, kHands, 2);
    c.depth = read_depth(f);
    c.y = read_word(f, kNdcYs, 2);
    return c;
}

/* True if every field was read without error and none is left, so a line that is too short or too
   long fails alike. The cases call it before they compare anything. */
static int done(const fields* f) { return f->ok && f->next == f->count; }

/* The tallies of the whole run and the line that a difference is to be reported against. Code that
   replays earlier lines moves line and has to put it back. */
typedef struct check {
    long differences;
    long unreadable;
    int line;
} check;

static void differ(check* c, const char* what) {
    /* The first eight differences are printed and the later ones just counted, so one broken
       function does not flood the output. */
    if (++c->differences <= 8) fprintf(stderr, "stored_cases: line %d: %s differs\n", c->line, what);
}

static void same_bits(check* c, const char* what, const void* actual, const void* stored, size_t size) {
    /* Comparing bytes tells -0 from +0 and accepts a NaN where the same NaN is stored; == would do
       neither. */
    if (memcmp(actual, stored, size) != 0) differ(c, what);
}

static void same_floats(check* c, const char* what, const float* actual, const float* stored, size_t count) {
    same_bits(c, what, actual, stored, count * sizeof(float));
}

static void same_point(check* c, const char* what, const viewing_vector* actual, const viewing_vector* stored) {
    same_bits(c, what, actual, stored, sizeof *actual);
}

/* A run of xform, proj or ray cases with one matrix and raster, checked
   through the batch functions in one call each. */
typedef struct run {
    /* The tag, matrix, fov, width and height are the key that all the cases of a run share. The
       arrays below are parallel, with count entries used out of capacity; they belong to the run
       and are kept for the next one. */
    char tag[8];
    int32_t matrix;
    float fov;
    int32_t width, height;
    size_t count, capacity;
    /* The line each case came from, so a difference in a batch is reported at its own case and not
       where the run ended. */
    int* lines;
    viewing_vector* in;  /* points (xform, proj) */
    viewing_vector* out; /* views (xform, proj) or directions (ray) */
    float* sx;           /* stored sx (proj) or positions (ray) */
    float* sy;
} run;

static void* grown(void* p, size_t size) {
    /* With a null pointer realloc allocates afresh, so this serves for first use as well. It does
       not return on failure, which is why no caller tests the result. */
    void* q = realloc(p, size);
    if (q == NULL) {
        fprintf(stderr, "stored_cases: out of memory\n");
        exit(2);
    }
    return q;
}

static void run_add(run* r, int line, viewing_vector in, viewing_vector out, float sx, float sy) {
    /* A zeroed run has count = capacity = 0, so its first case allocates 256 places; after that
       the room doubles to 512, 1024 and so on. All five arrays grow together, since one index
       serves them all. */
    if (r->count == r->capacity) {
        r->capacity = r->capacity ? 2 * r->capacity : 256;
        r->lines = grown(r->lines, r->capacity * sizeof *r->lines);
        r->in = grown(r->in, r->capacity * sizeof *r->in);
        r->out = grown(r->out, r->capacity * sizeof *r->out);
        r->sx = grown(r->sx, r->capacity * sizeof *r->sx);
        r->sy = grown(r->sy, r->capacity * sizeof *r->sy);
    }
    r->lines[r->count] = line;
    r->in[r->count] = in;
    r->out[r->count] = out;
    r->sx[r->count] = sx;
    r->sy[r->count] = sy;
    ++r->count;
}

/* Replays a finished run through the batch functions and empties it. It is called with at least
   one case, so none of the allocations below has size 0. */
static void run_check(run* r, const viewing_view_matrix* matrices, check* c) {
    static const uint32_t kThreads[] = {1, 0}; /* the calling thread, every core */
    const viewing_view_matrix* m = &matrices[r->matrix];
    const size_t n = r->count;
    const int projected = strcmp(r->tag, "proj") == 0, ray = strcmp(r->tag, "ray") == 0;
    viewing_vector* points = grown(NULL, n * sizeof *points);
    float* sx = grown(NULL, n * sizeof *sx);
    float* sy = grown(NULL, n * sizeof *sy);
    size_t t, i;
    /* Rays go through one pass, as viewing_unproject_points is called without a thread count; the
       others go through two. */
    for (t = 0; t < (ray ? 1 : 2); ++t) {
        const uint32_t threads = kThreads[t];
        /* The batches overwrite the points with their view coordinates. Without a new copy the
           second pass would transform points that were already transformed. */
        memcpy(points, r->in, n * sizeof *points);
        if (ray) {
            viewing_unproject_points(m, r->sx, r->sy, n, &r->fov, r->width, r->height, points);
        } else if (!projected) {
            if (threads == 1)
                viewing_transform_points(m, points, n);
            else
                viewing_transform_points_threads(m, points, n, threads);
        } else if (threads == 1) {
            viewing_project_points(m, points, sx, sy, n, &r->fov, r->width, r->height);
        } else {
            viewing_project_points_threads(m, points, sx, sy, n, &r->fov, r->width, r->height, threads);
        }
        for (i = 0; i < n; ++i) {
            /* This moves the caller's current line, and check_case restores it after the call. */
            c->line = r->lines[i];
            same_point(c, "the batch's point", &points[i], &r->out[i]);
            if (projected) {
                same_floats(c, "the batch's sx", &sx[i], &r->sx[i], 1);
                same_floats(c, "the batch's sy", &sy[i], &r->sy[i], 1);
            }
        }
        if (!projected) continue;
        /* sx and sy still hold the right answers of the call before. Clearing them means the
           screen batch has to write its own. */
        memset(sx, 0, n * sizeof *sx);
        memset(sy, 0, n * sizeof *sy);
        if (threads == 1)
            viewing_project_points_to_screen(m, r->in, sx, sy, n, &r->fov, r->width, r->height);
        else
            viewing_project_points_to_screen_threads(m, r->in, sx, sy, n, &r->fov, r->width, r->height, threads);
        for (i = 0; i < n; ++i) {
            c->line = r->lines[i];
            same_floats(c, "the screen batch's sx", &sx[i], &r->sx[i], 1);
            same_floats(c, "the screen batch's sy", &sy[i], &r->sy[i], 1);
        }
    }
    free(points);
    free(sx);
    free(sy);
    /* The arrays and their capacity stay for the next run; check_file frees them at the end. */
    r->count = 0;
}

/* One case; 0 where its tag is not known. */
static int check_case(const char* tag, fields* f, viewing_view_matrix* matrices, int32_t* matrix_count, run* r,
                      check* c) {
    if (strcmp(tag, "len") == 0) {
        /* The pattern of all the cases: read every field, test done(), and only then call the
           library and compare. -1 means that the tag is known but the line cannot be read. */
        const viewing_vector v = read_point(f);
        const float stored = read_float(f);
        float length;
        if (!done(f)) return -1;
        viewing_vector_length(&v, &length);
        same_floats(c, "length", &length, &stored, 1);
    } else if (strcmp(tag, "norm") == 0) {
        viewing_vector v = read_point(f);
        const viewing_vector stored = read_point(f);
        if (!done(f)) return -1;
        viewing_normalize(&v);
        same_point(c, "v", &v, &stored);
    } else if (strcmp(tag, "dot") == 0) {
        /* Each initialiser of a declaration is complete before the next begins, so a is read
           before b. As two arguments of one call they could be read in either order. */
        viewing_vector a = read_point(f), b = read_point(f);
        const float stored = read_float(f);
        /* The operands themselves are compared after the call with stored values of their own, so
           what the function leaves in a and b is part of its contract. */
        const viewing_vector stored_a = read_point(f), stored_b = read_point(f);
        float dot;
        if (!done(f)) return -1;
        viewing_dot_product(&a, &b, &dot);
        same_floats(c, "dot", &dot, &stored, 1);
        same_point(c, "a", &a, &stored_a);
        same_point(c, "b", &b, &stored_b);
    } else if (strcmp(tag, "cross") == 0) {
        const viewing_vector a = read_point(f), b = read_point(f);
        const viewing_vector stored = read_point(f);
        viewing_vector result;
        if (!done(f)) return -1;
        viewing_cross_product(&a, &b, &result);
        same_point(c, "a x b", &result, &stored);
    } else if (strcmp(tag, "frame") == 0) {
        viewing_camera camera;
        viewing_view_matrix stored, m, from_frame;
        viewing_frame_steps steps, alone;
        camera.look_from = read_point(f);
        camera.look_at = read_point(f);
        stored = read_matrix(f);
        if (!done(f)) return -1;
        viewing_compute_view_matrix(&camera, &m);
        same_floats(c, "matrix", m.m, stored.m, 12);
        /* The one pass and its steps: the same matrix, rows u, v, n. */
        viewing_compute_frame(&camera, &from_frame, &steps);
        same_floats(c, "computed frame", from_frame.m, stored.m, 12);
        /* u, v and n are read as three consecutive floats starting at x and must match rows 0, 1
           and 2 of the matrix; the translation matches entries 9 to 11. */
        same_floats(c, "steps' u", &steps.u.x, &stored.m[0], 3);
        same_floats(c, "steps' v", &steps.v.x, &stored.m[3], 3);
        same_floats(c, "steps' n", &steps.n.x, &stored.m[6], 3);
        same_floats(c, "steps' translation", steps.translation, &stored.m[9], 3);
        viewing_compute_frame_steps(&camera, &alone);
        same_bits(c, "frame steps", &alone, &steps, sizeof steps);
    } else if (strcmp(tag, "domain") == 0) {
        viewing_camera camera;
        const char* stored;
        viewing_frame_domain domain;
        viewing_view_matrix m;
        camera.look_from = read_point(f);
        camera.look_at = read_point(f);
        stored = next_field(f);
        if (!done(f)) return -1;
        domain = viewing_check_frame_domain(&camera);
        /* The range is tested first, so that an unexpected number is reported as a difference and
           does not index past the table. */
        if (domain < 0 || domain > 3 || strcmp(kFrameDomains[domain], stored) != 0) differ(c, "domain");
        /* Passing NULL for the steps is allowed, and the domain is returned all the same. */
        if (viewing_compute_frame(&camera, &m, NULL) != domain) differ(c, "the frame's domain");
        if (viewing_yields_frame(&camera) != (domain == VIEWING_FRAME_USABLE)) differ(c, "yields frame");
    } else if (strcmp(tag, "matrix") == 0) {
        const int32_t k = read_int(f);
        const viewing_view_matrix m = read_matrix(f);
        /* Matrices must arrive numbered 0, 1, 2 and so on, so that a number in a later case names
           one already read. The table is not written past its end. */
        if (!done(f) || k != *matrix_count || k >= MAX_MATRICES) return -1;
        matrices[(*matrix_count)++] = m;
    } else if (strcmp(tag, "xform") == 0 || strcmp(tag, "proj") == 0 || strcmp(tag, "ray") == 0) {
        const int projected = strcmp(tag, "proj") == 0, ray = strcmp(tag, "ray") == 0;
        const int32_t k = read_int(f);
        /* An xform case has neither fov nor raster. Fixed zeros let consecutive ones share a key
           and so form one run. */
        float fov = 0, sx = 0, sy = 0;
        int32_t width = 0, height = 0;
        viewing_vector in = {0, 0, 0}, out;
        if (projected || ray) {
            fov = read_float(f);
            width = read_int(f);
            height = read_int(f);
        }
        if (ray) {
            sx = read_float(f);
            sy = read_float(f);
        } else {
            in = read_point(f);
        }
        out = read_point(f);
        if (projected) {
            sx = read_float(f);
            sy = read_float(f);
        }
        /* k is checked here, before its first use as an index below. */
        if (!done(f) || k < 0 || k >= *matrix_count) return -1;
        if (ray) {
            viewing_vector direction;
            viewing_unproject_point(&matrices[k], sx, sy, &fov, width, height, &direction);
            same_point(c, "direction", &direction, &out);
        } else if (projected) {
            viewing_vector p = in;
            float x, y, kx, ky;
            viewing_projection_steps steps;
            viewing_project_point(&matrices[k], &p, &x, &y, &fov, width, height);
            same_point(c, "view", &p, &out);
            same_floats(c, "sx", &x, &sx, 1);
            same_floats(c, "sy", &y, &sy, 1);
            /* The projection's steps end in the same bits, from the same scales. */
            viewing_compute_projection_steps(&matrices[k], &in, &fov, width, height, &steps);
            viewing_projection_scales(&fov, width, height, &kx, &ky);
            same_point(c, "steps' view", &steps.view, &out);
            same_floats(c, "steps' sx", &steps.sx, &sx, 1);
            same_floats(c, "steps' sy", &steps.sy, &sy, 1);
            same_floats(c, "steps' kx", &steps.kx, &kx, 1);
            same_floats(c, "steps' ky", &steps.ky, &ky, 1);
        } else {
            viewing_vector p = in;
            viewing_transform_point(&matrices[k], &p);
            same_point(c, "view", &p, &out);
        }
        /* A change in any part of the key closes the run, as a batch call takes one matrix, one
           fov and one raster. fov is compared by its bytes: a NaN would differ from itself under
           != and split the run at every case. */
        if (r->count > 0 && (strcmp(r->tag, tag) != 0 || r->matrix != k || memcmp(&r->fov, &fov, 4) != 0 ||
                             r->width != width || r->height != height)) {
            /* run_check leaves line at the last case of the old run, and the new case still has to
               be recorded under its own. */
            const int line = c->line;
            run_check(r, matrices, c);
            c->line = line;
        }
        /* True at the first case and again after a flush, the two places where a run begins. */
        if (r->count == 0) {
            strcpy(r->tag, tag);
            r->matrix = k;
            r->fov = fov;
            r->width = width;
            r->height = height;
        }
        /* The matrix is remembered by number and not copied. That is enough, because matrices are
           appended and never changed while the run waits. */
        run_add(r, c->line, in, out, sx, sy);
    } else if (strcmp(tag, "sind") == 0 || strcmp(tag, "cosd") == 0) {
        const double x = read_double(f);
        const double stored = read_double(f);
        double result;
        if (!done(f)) return -1;
        result = tag[0] == 's' ? viewing_sin_degrees(x) : viewing_cos_degrees(x);
        same_bits(c, tag, &result, &stored, sizeof result);
    } else if (strcmp(tag, "orbit") == 0) {
        const viewing_vector at = read_point(f);
        const float distance = read_float(f), azimuth = read_float(f), elevation = read_float(f);
        const viewing_vector stored = read_point(f);
        viewing_camera camera;
        if (!done(f)) return -1;
        viewing_orbit_camera(&at, &distance, &azimuth, &elevation, &camera);
        same_point(c, "LookFrom", &camera.look_from, &stored);
        /* The camera must look at the very point it was given, to the bit. */
        same_point(c, "LookAt", &camera.look_at, &at);
    } else if (strcmp(tag, "tan") != 0) {
        /* Unknown here, so check_file offers the line to check_stage_case. A "tan" line falls
           through to 1 without its fields being read. */
        return 0;
    }
    return 1;
}

/* The projection stage's matrices, named by number in its cases. */
typedef struct stage {
    viewing_matrix4 matrices[MAX_MATRICES];
    int32_t count;
} stage;

/* A number that is out of range spoils the case but still yields a valid pointer, so callers can
   go on reading until done() rejects the line. */
static const viewing_matrix4* named_matrix4(fields* f, const stage* st) {
    const int32_t k = read_int(f);
    if (k < 0 || k >= st->count) {
        f->ok = 0;
        return &st->matrices[0];
    }
    return &st->matrices[k];
}

static void same_word(check* c, const char* what, int32_t actual, const char* const* names, int32_t stored) {
    if (actual != stored) {
        char message[64];
        sprintf(message, "%s (%s)", what, actual >= 0 && actual < 4 ? names[actual] : "?");
        differ(c, message);
    }
}

/* One case of the projection stage (or the frame for an up vector); 0 where
   its tag is not one of theirs, -1 where it cannot be read. */
static int check_stage_case(const char* tag, fields* f, stage* st, check* c) {
    if (strcmp(tag, "mat4") == 0) {
        const int32_t k = read_int(f);
        const viewing_matrix4 m = read_matrix4(f);
        /* The same rule as for the view matrices, but with a numbering of its own. */
        if (!done(f) || k != st->count || k >= MAX_MATRICES) return -1;
        st->matrices[st->count++] = m;
    } else if (strcmp(tag, "upframe") == 0) {
        viewing_camera camera;
        viewing_vector up;
        int32_t stored_domain, stored_up;
        viewing_view_matrix stored, m;
        camera.look_from = read_point(f);
        camera.look_at = read_point(f);
        up = read_point(f);
        stored_domain = read_word(f, kFrameDomains, 4);
        stored_up = read_word(f, kUpDomains, 4);
        stored = read_matrix(f);
        if (!done(f)) return -1;
        same_word(c, "class", viewing_compute_frame_with_up(&camera, &up, &m, NULL), kFrameDomains, stored_domain);
        same_word(c, "up class", viewing_check_up_vector(&camera, &up), kUpDomains, stored_up);
        /* The matrix is compared for every class, so what is written for an unusable camera or up
           vector is fixed too. */
        same_floats(c, "matrix", m.m, stored.m, 12);
    } else if (strcmp(tag, "view4") == 0) {
        const viewing_view_matrix v = read_matrix(f);
        const int32_t hand = read_word(f, kHands, 2);
        const viewing_matrix4 stored = read_matrix4(f);
        viewing_matrix4 m, column;
        float column_major[16];
        int i;
        if (!done(f)) return -1;
        viewing_view_matrix4(&v, hand, &m);
        same_floats(c, "matrix4", m.m, stored.m, 16);
        viewing_column_major(&m, column_major);
        /* Undoes the transposition: i counts down the columns, so its row is i % 4 and its column
           i / 4. column_major[1], for example, goes to m[4], the start of row 1. */
        for (i = 0; i < 16; ++i) column.m[4 * (i % 4) + i / 4] = column_major[i];
        same_floats(c, "column major", column.m, stored.m, 16);
    } else if (strcmp(tag, "persp") == 0) {
        const float fov = read_float(f), aspect = read_float(f), near = read_float(f), far = read_float(f);
        const viewing_conventions conventions = read_conventions(f);
        const double t = read_double(f);
        const viewing_matrix4 stored = read_matrix4(f);
        viewing_matrix4 m;
        viewing_perspective_steps steps;
        if (!done(f)) return -1;
        viewing_perspective_matrix(&fov, &aspect, &near, &far, &conventions, &m);
        same_floats(c, "perspective", m.m, stored.m, 16);
        viewing_compute_perspective_steps(&fov, &aspect, &near, &far, &conventions, &steps);
        /* t is held to all the bits of a double, as a difference there could disappear in the
           matrix of floats. */
        same_bits(c, "t", &steps.t, &t, sizeof t);
        same_floats(c, "steps' perspective", steps.matrix.m, stored.m, 16);
    } else if (strcmp(tag, "ortho") == 0) {
        const float l = read_float(f), r = read_float(f), b = read_float(f), t = read_float(f);
        const float n = read_float(f), fa = read_float(f);
        const viewing_conventions conventions = read_conventions(f);
        const viewing_matrix4 stored = read_matrix4(f);
        viewing_matrix4 m;
        viewing_orthographic_steps steps;
        if (!done(f)) return -1;
        viewing_orthographic_matrix(&l, &r, &b, &t, &n, &fa, &conventions, &m);
        same_floats(c, "orthographic", m.m, stored.m, 16);
        viewing_compute_orthographic_steps(&l, &r, &b, &t, &n, &fa, &conventions, &steps);
        same_floats(c, "steps' orthographic", steps.matrix.m, stored.m, 16);
    } else if (strcmp(tag, "mul") == 0) {
        const viewing_matrix4* a = named_matrix4(f, st);
        const viewing_matrix4* b = named_matrix4(f, st);
        const viewing_matrix4 stored = read_matrix4(f);
        viewing_matrix4 ab;
        if (!done(f)) return -1;
        viewing_multiply_matrices(a, b, &ab);
        same_floats(c, "product", ab.m, stored.m, 16);
    } else if (strcmp(tag, "clip") == 0) {
        const viewing_matrix4* v = named_matrix4(f, st);
        const viewing_matrix4* p = named_matrix4(f, st);
        const viewing_vector point = read_point(f);
        const viewing_vector4 stored = read_vector4(f);
        viewing_vector4 clip, batch[1];
        if (!done(f)) return -1;
        viewing_clip_point(v, p, &point, &clip);
        same_floats(c, "clip", &clip.x, &stored.x, 4);
        /* A batch of one must give the same bits as the single call. */
        viewing_clip_points(v, p, &point, batch, 1);
        same_floats(c, "the batch's clip", &batch[0].x, &stored.x, 4);
    } else if (strcmp(tag, "clip1") == 0) {
        const viewing_matrix4* m = named_matrix4(f, st);
        const viewing_vector point = read_point(f);
        const viewing_vector4 stored = read_vector4(f);
        viewing_vector4 clip;
        if (!done(f)) return -1;
        viewing_clip_point_premultiplied(m, &point, &clip);
        same_floats(c, "clip", &clip.x, &stored.x, 4);
    } else if (strcmp(tag, "ndc") == 0) {
        const viewing_vector4 clip = read_vector4(f);
        const viewing_vector stored = read_point(f);
        viewing_vector ndc;
        if (!done(f)) return -1;
        viewing_ndc_of(&clip, &ndc);
        same_point(c, "ndc", &ndc, &stored);
    } else if (strcmp(tag, "window") == 0) {
        const viewing_vector ndc = read_point(f);
        viewing_viewport viewport;
        viewing_conventions conventions;
        viewing_vector stored, window, batch[1];
        viewing_vector4 clip;
        viewport.x = read_float(f);
        viewport.y = read_float(f);
        viewport.width = read_float(f);
        viewport.height = read_float(f);
        conventions = read_conventions(f);
        stored = read_point(f);
        if (!done(f)) return -1;
        viewing_window_of(&ndc, &viewport, &conventions, &window);
        same_point(c, "window", &window, &stored);
        /* The batch from the clip point (ndc, 1), whose NDC is ndc. */
        clip.x = ndc.x;
        clip.y = ndc.y;
        clip.z = ndc.z;
        /* Dividing by 1 changes no bits, so the batch has to reach the same window point as the
           call above. */
        clip.w = 1;
        /* 0 asks for every core with a single point to share out. */
        viewing_window_points_threads(&clip, 1, &viewport, &conventions, batch, 0);
        same_point(c, "the batch's window", &batch[0], &stored);
    } else if (strcmp(tag, "code") == 0) {
        const viewing_vector4 clip = read_vector4(f);
        const int32_t depth = read_depth(f);
        const int32_t stored = read_int(f);
        if (!done(f)) return -1;
        if (viewing_clip_code(&clip, depth) != (uint32_t)stored) differ(c, "code");
    } else if (strcmp(tag, "segment") == 0) {
        const viewing_vector4 a = read_vector4(f), b = read_vector4(f);
        const int32_t depth = read_depth(f);
        const int32_t visible = read_int(f);
        const viewing_vector4 stored_a = read_vector4(f), stored_b = read_vector4(f);
        viewing_vector4 a_out, b_out;
        if (!done(f)) return -1;
        /* The stored flag is 0 or 1 and the result is compared as a number, so any other non-zero
           value would count as a difference. */
        if (viewing_clip_segment(&a, &b, depth, &a_out, &b_out) != visible) differ(c, "visible");
        /* The ends are compared for invisible segments as well. */
        same_floats(c, "a", &a_out.x, &stored_a.x, 4);
        same_floats(c, "b", &b_out.x, &stored_b.x, 4);
    } else if (strcmp(tag, "planes") == 0 || strcmp(tag, "sphere") == 0 || strcmp(tag, "box") == 0) {
        const viewing_matrix4* m = named_matrix4(f, st);
        const int32_t depth = read_depth(f);
        viewing_vector4 planes[6];
        /* This runs before done(), since all three kinds of case need the planes. It works even on
           a spoiled line, because named_matrix4 and read_depth fall back to valid values. */
        viewing_frustum_planes(m, depth, planes);
        if (tag[0] == 'p') {
            viewing_vector4 stored[6];
            int k;
            for (k = 0; k < 6; ++k) stored[k] = read_vector4(f);
            if (!done(f)) return -1;
            /* Six planes of four floats, compared as one block of 24. */
            same_floats(c, "planes", &planes[0].x, &stored[0].x, 24);
        } else if (tag[0] == 's') {
            const viewing_vector centre = read_point(f);
            const float radius = read_float(f);
            const int32_t stored = read_word(f, kContainments, 3);
            if (!done(f)) return -1;
            same_word(c, "sphere", viewing_classify_sphere(planes, &centre, &radius), kContainments, stored);
        } else {
            const viewing_vector lo = read_point(f), hi = read_point(f);
            const int32_t stored = read_word(f, kContainments, 3);
            if (!done(f)) return -1;
            same_word(c, "box", viewing_classify_box(planes, &lo, &hi), kContainments, stored);
        }
    } else {
        return 0;
    }
    return 1;
}

/* The whole file as one string, which the caller frees, or NULL if it cannot be opened. An empty
   file gives an empty string. */
static char* whole_file(const char* path) {
    FILE* in = fopen(path, "rb");
    char* text = NULL;
    size_t size = 0, used = 0, got;
    if (in == NULL) return NULL;
    do {
        /* One byte is kept back for the final zero. After growing, at least one byte can still be
           asked for, so a count of 0 from fread means the end or an error and not a full buffer. */
        if (used + 1 >= size) {
            size = size ? 2 * size : 1 << 20;
            text = grown(text, size);
        }
        got = fread(text + used, 1, size - used - 1, in);
        used += got;
    } while (got > 0);
    fclose(in);
    text[used] = '\0';
    return text;
}

static int check_file(const char* path) {
    /* Static because of their size: 4096 matrices of 12 and of 16 floats take about 192 and 256
       KiB, a lot for a stack. It also makes them start as zeros. */
    static viewing_view_matrix matrices[MAX_MATRICES];
    static stage st;
    int32_t matrix_count = 0;
    run r;
    check c = {0, 0, 0};
    long cases = 0, tangents = 0;
    char* text = whole_file(path);
    char* line;
    int number = 0;
    if (text == NULL) {
        fprintf(stderr, "stored_cases: cannot read %s\n", path);
        return 1;
    }
    /* The null pointers and zero capacity are what run_add and free rely on when there is nothing
       in the run. */
    memset(&r, 0, sizeof r);
    for (line = text; *line != '\0';) {
        /* The end is found before strtok writes zeros between the words, after which a search from
           the start of the line would stop at the first word. */
        char* end = strchr(line, '\n');
        fields f;
        char* p;
        int known;
        if (end != NULL) *end = '\0';
        ++number;
        f.count = 0;
        f.next = 0;
        f.ok = 1;
        /* A line that starts with # yields no fields and is skipped below like an empty one. Runs
           of spaces separate just once. A carriage return would stay in the last field, where a
           number would then be refused. */
        for (p = strtok(line, " "); p != NULL && line[0] != '#'; p = strtok(NULL, " ")) {
            if (f.count == MAX_FIELDS) {
                f.ok = 0;
                break;
            }
            f.at[f.count++] = p;
        }
        /* Without a final newline, strlen stops at the zero that strtok left or at the end of the
           text; either ends the loop. */
        line = end != NULL ? end + 1 : line + strlen(line);
        if (f.count == 0) continue;
        c.line = number;
        /* Field 0 is the tag, so reading starts behind it. */
        f.next = 1;
        known = check_case(f.at[0], &f, matrices, &matrix_count, &r, &c);
        if (known == 0) {
            f.next = 1;
            f.ok = 1;
            known = check_stage_case(f.at[0], &f, &st, &c);
        }
        if (known == 0 || known < 0) {
            if (++c.unreadable <= 8) fprintf(stderr, "stored_cases: line %d: unknown or unreadable\n", number);
            continue;
        }
        /* These lines define matrices and check nothing, so they are not counted as cases. */
        if (strcmp(f.at[0], "matrix") == 0 || strcmp(f.at[0], "mat4") == 0) continue;
        ++cases;
        if (strcmp(f.at[0], "tan") == 0) ++tangents;
    }
    /* A run is otherwise closed by the first case with another key, so the last one is still
       waiting here. It has to be checked before its arrays are freed and the differences are
       judged. */
    if (r.count > 0) run_check(&r, matrices, &c);
    free(r.lines);
    free(r.in);
    free(r.out);
    free(r.sx);
    free(r.sy);
    free(text);
    fprintf(stderr,
            "stored_cases: %ld cases of the public functions checked (%ld tangent cases left to the C++ tests)\n",
            cases - tangents, tangents);
    /* Without a lower limit a cut or empty file would pass, having no differences to report. */
    if (cases < 100000) {
        fprintf(stderr, "stored_cases: %ld cases read from %s, fewer than 10^5\n", cases, path);
        return 1;
    }
    if (c.differences > 0 || c.unreadable > 0) {
        fprintf(stderr, "stored_cases: %ld differences, %ld unreadable lines\n", c.differences, c.unreadable);
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    viewing_camera camera = {{3, 3, -3}, {1, 1, 1}};
    viewing_view_matrix matrix;
    if (argc > 1 && check_file(argv[1]) != 0) return 1;
    /* Compares the version in the linked library with the one in the header used to compile this
       program, which catches a mixed installation. */
    if (strcmp(viewing_version(), VIEWING_VERSION_STRING) != 0) {
        fprintf(stderr, "stored_cases: the library is %s, the header %s\n", viewing_version(), VIEWING_VERSION_STRING);
        return 1;
    }
    if (!viewing_yields_frame(&camera)) return 1;
    viewing_compute_view_matrix(&camera, &matrix);
    /* %a prints a float exactly, so this line can be compared as text with that of the C++
       consumer. It is all that goes to standard output; the reports go to standard error. */
    printf("U = %a %a %a\n", matrix.m[0], matrix.m[1], matrix.m[2]);
    return 0;
}
