-- The starter exercise catalogue: a few well-known exercises for every muscle group and for aerobics,
-- so a new user can plan a workout at once. They carry odd ids and the attribute 32, like rows the
-- handheld already has; exercises the user adds on the desktop get even ids.
-- Columns: ID, ExGroup (0 upper, 1 lower, 2 aerobics), ExMuscle, ExName, ExHelp, HHRecordID,
-- ExAttribute, ExMark.

-- Upper body, chest (0)
INSERT INTO ExSetupDB VALUES (1, 0, 0, 'Bench Press', 'Lie on a flat bench, lower the bar to mid-chest and press it back up until the arms are straight. Keep the feet flat and the shoulder blades pulled together.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (3, 0, 0, 'Incline Dumbbell Press', 'On a bench set to about 30 degrees, press two dumbbells up from the shoulders and lower them slowly.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (5, 0, 0, 'Dumbbell Fly', 'Lying on a flat bench, open the arms wide with a slight bend in the elbows, then bring the dumbbells together over the chest.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (7, 0, 0, 'Push-Up', 'Hands a little wider than the shoulders, body straight from head to heels; lower the chest to the floor and push back up.', 0, 32, 1);
-- Upper body, shoulders (1)
INSERT INTO ExSetupDB VALUES (9, 0, 1, 'Overhead Press', 'Standing, press the bar from the collarbones to straight arms overhead without leaning back.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (11, 0, 1, 'Lateral Raise', 'Raise two light dumbbells out to the sides up to shoulder height, elbows slightly bent, and lower them under control.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (13, 0, 1, 'Front Raise', 'Raise a dumbbell in front of you to shoulder height with a straight arm; alternate the arms.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (15, 0, 1, 'Rear Delt Fly', 'Bent forward at the hips, raise the dumbbells out to the sides, squeezing the shoulder blades.', 0, 32, 1);
-- Upper body, back (2)
INSERT INTO ExSetupDB VALUES (17, 0, 2, 'Pull-Up', 'Hang from a bar with the palms facing away and pull until the chin is over the bar.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (19, 0, 2, 'Bent-Over Row', 'With a flat back bent forward, pull the bar to the lower ribs and lower it slowly.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (21, 0, 2, 'Lat Pulldown', 'Seated at the cable station, pull the bar down to the upper chest, leading with the elbows.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (23, 0, 2, 'Seated Cable Row', 'Sitting upright, pull the handle to the waist and let the arms straighten again without rounding the back.', 0, 32, 1);
-- Upper body, triceps (3)
INSERT INTO ExSetupDB VALUES (25, 0, 3, 'Triceps Pushdown', 'At a high cable, keep the elbows at your sides and push the bar down until the arms are straight.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (27, 0, 3, 'Overhead Triceps Extension', 'Hold one dumbbell overhead with both hands and lower it behind the head by bending the elbows only.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (29, 0, 3, 'Bench Dip', 'Hands on a bench behind you, lower the body by bending the elbows to about 90 degrees and push back up.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (31, 0, 3, 'Close-Grip Bench Press', 'A bench press with the hands about shoulder width apart and the elbows close to the body.', 0, 32, 1);
-- Upper body, biceps (4)
INSERT INTO ExSetupDB VALUES (33, 0, 4, 'Barbell Curl', 'Standing, curl the bar up to the shoulders keeping the elbows still, then lower it all the way.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (35, 0, 4, 'Hammer Curl', 'Curl two dumbbells with the thumbs pointing up, one arm at a time or both together.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (37, 0, 4, 'Concentration Curl', 'Seated, the elbow braced against the inner thigh, curl one dumbbell slowly up and down.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (39, 0, 4, 'Preacher Curl', 'Arms resting on the preacher bench pad, curl the bar up and lower it until the arms are nearly straight.', 0, 32, 1);
-- Lower body, quadriceps (0)
INSERT INTO ExSetupDB VALUES (41, 1, 0, 'Back Squat', 'Bar across the upper back, sit down between the heels until the thighs are level, then stand up.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (43, 1, 0, 'Leg Press', 'Push the platform away until the legs are almost straight; do not lock the knees.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (45, 1, 0, 'Leg Extension', 'Seated at the machine, straighten the knees against the pad and lower it slowly.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (47, 1, 0, 'Walking Lunge', 'Step forward and lower the back knee towards the floor; push through the front heel into the next step.', 0, 32, 1);
-- Lower body, hamstrings (1)
INSERT INTO ExSetupDB VALUES (49, 1, 1, 'Romanian Deadlift', 'With soft knees, hinge at the hips and lower the bar along the legs until the hamstrings stretch, then stand up.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (51, 1, 1, 'Lying Leg Curl', 'Face down on the machine, curl the heels towards the seat and lower them under control.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (53, 1, 1, 'Glute Bridge', 'Lying on your back with the knees bent, lift the hips until the body is straight from knees to shoulders.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (55, 1, 1, 'Good Morning', 'Bar on the upper back, bow forward from the hips with a flat back and return upright.', 0, 32, 1);
-- Lower body, calves (2)
INSERT INTO ExSetupDB VALUES (57, 1, 2, 'Standing Calf Raise', 'On the edge of a step, rise onto the toes as high as you can and lower the heels below the step.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (59, 1, 2, 'Seated Calf Raise', 'Seated with the pad on the knees, raise the heels and lower them slowly.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (61, 1, 2, 'Single-Leg Calf Raise', 'A standing calf raise on one leg, holding a rail for balance.', 0, 32, 1);
-- Lower body, abdominals (3)
INSERT INTO ExSetupDB VALUES (63, 1, 3, 'Crunch', 'Lying on your back with the knees bent, curl the shoulders off the floor and lower them again.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (65, 1, 3, 'Plank', 'Hold the body straight on the forearms and toes; count the seconds as repetitions.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (67, 1, 3, 'Hanging Leg Raise', 'Hanging from a bar, raise the legs to hip height without swinging.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (69, 1, 3, 'Russian Twist', 'Seated with the feet off the floor, turn the shoulders from side to side holding a weight.', 0, 32, 1);
-- Aerobics (ExMuscle 0)
INSERT INTO ExSetupDB VALUES (71, 2, 0, 'Brisk Walking', 'Walk fast enough to breathe harder but still hold a conversation.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (73, 2, 0, 'Running', 'An even pace on road, track or treadmill; start slowly for the first minutes.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (75, 2, 0, 'Cycling', 'Outdoors or on a stationary bike; keep the cadence steady.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (77, 2, 0, 'Rowing Machine', 'Drive with the legs first, then lean back and pull with the arms; return in the reverse order.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (79, 2, 0, 'Swimming', 'Any stroke at a pace you can keep for the whole session.', 0, 32, 1);
INSERT INTO ExSetupDB VALUES (81, 2, 0, 'Jump Rope', 'Small, light jumps on the balls of the feet; rest as needed.', 0, 32, 1);
